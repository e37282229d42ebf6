#pragma once

// The fault-level calculation core: field access, number texts and the two
// calculations. Standard library only, so any program can use it without a page.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/quantities.h"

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
// The input is named by quantity; a page finds its field in the calculation's
// table (CalculationTable::Control).
struct CalcStop {
    CalcFailure failure;
    // What the failing step was working out, as "the fault level".
    std::string_view working_out;
    // The input at fault: the one that holds no number, or the one whose zero
    // (or near-zero) value was divided by; empty when no single input is.
    std::optional<Quantity> input = std::nullopt;
};

// Fields held by quantity, for a holder that has no controls (a program
// reading cases from a file). The core asks for each quantity of the
// calculation's table; the text read stays valid until the next write.
class QuantityAccess {
public:
    virtual ~QuantityAccess() = default;
    virtual std::string_view Read(Quantity quantity) = 0;
    virtual void Write(Quantity quantity, std::string_view text) = 0;
    // As FieldAccess::CheckValue: 1 ticked.
    virtual int CheckValue() = 0;
};

// Field texts held in memory: for programs and tests that have no page.
// A field never written reads as the empty text.
class MemoryFields : public FieldAccess {
public:
    MemoryFields() = default;
    MemoryFields(std::initializer_list<std::pair<const std::string, std::string>> texts, int check_value = 0);
    MemoryFields(const MemoryFields& other);
    MemoryFields(MemoryFields&& other) noexcept;
    MemoryFields& operator=(const MemoryFields& other);
    MemoryFields& operator=(MemoryFields&& other) noexcept;
    ~MemoryFields() override = default;

    std::string ReadText(std::string_view name) override;
    void WriteText(std::string_view name, std::string_view text) override;
    int CheckValue() override { return check_value_; }

    void SetCheckValue(int value) { check_value_ = value; }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }

private:
    std::string* TextOf(std::string_view name);
    std::string* FindAndRemember(std::string_view name, std::string** slot);

    std::map<std::string, std::string, std::less<>> texts_;
    // Where "Text0" to "Text31" live in texts_ (memory_fields.cpp).
    std::array<std::string*, 32> slots_{};
    int check_value_ = 0;
};

struct Working;

// How a run reads and writes its numbers, and what it keeps of its working.
struct RunOptions {
    // The decimal separator of every text the run reads and writes; empty for
    // the C library's numeric locale (LocaleDecimalSeparator). A program whose
    // texts must read the same on every machine names it.
    std::string_view separator = {};
    // When given, filled with the run's working (calc/working.h): every read,
    // every step with its numbers, every result written, and the stop.
    Working* working = nullptr;
};

// The two calculations, telling where they stopped, with those options. The
// same operations in the same order: the working records the run, it does
// not repeat it.
std::optional<CalcStop> RunSingleTransformerWith(FieldAccess& page, const RunOptions& options);
std::optional<CalcStop> RunParallelPairWith(FieldAccess& page, const RunOptions& options);
// The same on fields held by quantity.
std::optional<CalcStop> RunSingleTransformerWith(QuantityAccess& fields, const RunOptions& options);
std::optional<CalcStop> RunParallelPairWith(QuantityAccess& fields, const RunOptions& options);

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
