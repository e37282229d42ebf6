#pragma once

// The fault-level calculation core: field access, number texts and the two
// calculations. Standard library only, so any program can use it without a page.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace calc {

enum class CalcFailure { ConversionFailed, DivideByZero, Overflow, InvalidOperation };

// What a page lends a running calculation. Texts are UTF-8.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual std::string ReadText(std::string_view name) = 0;
    virtual void WriteText(std::string_view name, std::string_view text) = 0;
    // The Value of the page's check box Check1: 0 unchecked, 1 checked.
    virtual int CheckValue() = 0;
};

// Empty: success; otherwise the first failure, which stopped the run.
std::optional<CalcFailure> SingleTransformerCalculation(FieldAccess& page);
std::optional<CalcFailure> ParallelPairCalculation(FieldAccess& page);

// Where a run stopped, for a report that helps the user mend the input.
struct CalcStop {
    CalcFailure failure;
    // The input at fault: the field that holds no number, or the one whose zero
    // (or near-zero) value was divided by; empty when no single input is.
    std::string_view field;
    // What the failing step was working out, as "the fault level".
    std::string_view working_out;
};

// The same runs, telling where they stopped.
std::optional<CalcStop> RunSingleTransformer(FieldAccess& page);
std::optional<CalcStop> RunParallelPair(FieldAccess& page);

// Field texts held in memory: for programs and tests that have no page.
// A field never written reads as the empty text.
class MemoryFields : public FieldAccess {
public:
    MemoryFields() = default;
    MemoryFields(std::initializer_list<std::pair<const std::string, std::string>> texts,
                 int check_value = 0);

    std::string ReadText(std::string_view name) override;
    void WriteText(std::string_view name, std::string_view text) override;
    int CheckValue() override { return check_value_; }

    void SetCheckValue(int value) { check_value_ = value; }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }

private:
    // Where the text of each field "Text0" to "Text31" lives in texts_, found
    // by one map search and kept: entries are never erased, so a run's reads and
    // writes skip the string comparisons. A copied or moved object, and one moved
    // from, start again empty, since their pointers would lead into another map.
    class NumberedSlots {
    public:
        NumberedSlots() = default;
        NumberedSlots(const NumberedSlots&) noexcept {}
        NumberedSlots(NumberedSlots&& other) noexcept { other.Clear(); }
        NumberedSlots& operator=(const NumberedSlots&) noexcept {
            Clear();
            return *this;
        }
        NumberedSlots& operator=(NumberedSlots&& other) noexcept {
            Clear();
            other.Clear();
            return *this;
        }
        ~NumberedSlots() = default;

        // The slot for a name of that form, or nullptr for any other name.
        std::string** Find(std::string_view name) {
            if (name.size() < 5 || name.size() > 6 || !name.starts_with("Text")) return nullptr;
            const unsigned first = static_cast<unsigned char>(name[4]) - '0';
            if (first > 9) return nullptr;
            unsigned number = first;
            if (name.size() == 6) {
                const unsigned second = static_cast<unsigned char>(name[5]) - '0';
                // "Text01" is a field of its own, not "Text1".
                if (first == 0 || second > 9) return nullptr;
                number = first * 10 + second;
            }
            return number < slots_.size() ? &slots_[number] : nullptr;
        }

    private:
        void Clear() { slots_.fill(nullptr); }

        std::array<std::string*, 32> slots_{};
    };

    // The held text of a field, or nullptr when it was never written.
    std::string* Held(std::string_view name);
    // Held's map search; the name's slot, if any, keeps what it finds.
    std::string* Search(std::string_view name, std::string** slot);

    std::map<std::string, std::string, std::less<>> texts_;
    NumberedSlots slots_;
    int check_value_ = 0;
};

// The decimal separator reaches the core through the C library's numeric locale
// (LC_NUMERIC): "." in the default "C" locale, "," once a program has called
// setlocale(LC_ALL, "") under a comma locale such as de_DE.UTF-8. The
// calculations take it once at the start of a run.
std::string LocaleDecimalSeparator();

// Accepted: blanks (space, tab) around; optional sign; digits with at most one
// separator, at least one digit in all (".5" and "5." are numbers); optional
// exponent: E or e, optional sign, digits. Anything else is ConversionFailed;
// a magnitude beyond the double range is Overflow; one below it reads as 0 or
// a subnormal.
using NumberOrFailure = std::variant<double, CalcFailure>;
NumberOrFailure NumberFromText(std::string_view text, std::string_view separator);
NumberOrFailure NumberFromText(std::string_view text);  // locale's separator

// General form, at most 15 significant digits rounded to nearest, no trailing
// zeros. Plain digits for magnitudes from 1E-04 up to (not including) 1E+15
// after rounding; exponent form outside that, like "1.5E+20" and "2.5E-07".
// Negative zero is written "0".
std::string TextFromNumber(double x, std::string_view separator);
std::string TextFromNumber(double x);  // locale's separator

}  // namespace calc
