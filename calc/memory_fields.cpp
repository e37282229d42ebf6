#include <string>

#include "calc/calc.h"

namespace calc {

namespace {

// The slot of a field named "Text0" to "Text31", or -1 for any other name.
// The slot remembers where that field's text lives in the map, found by one
// search and kept (entries are never erased), so a run's reads and writes skip
// the string comparisons.
int SlotOf(std::string_view name) {
    if (name.size() < 5 || name.size() > 6 || !name.starts_with("Text")) return -1;
    const unsigned first = static_cast<unsigned char>(name[4]) - '0';
    if (first > 9) return -1;
    unsigned number = first;
    if (name.size() == 6) {
        const unsigned second = static_cast<unsigned char>(name[5]) - '0';
        // "Text01" is a field of its own, not "Text1".
        if (first == 0 || second > 9) return -1;
        number = first * 10 + second;
    }
    return number < 32 ? static_cast<int>(number) : -1;
}

}  // namespace

MemoryFields::MemoryFields(std::initializer_list<std::pair<const std::string, std::string>> texts, int check_value)
    : texts_(texts), check_value_(check_value) {}

// A copy or a move starts with empty slots: the pointers would lead into the
// other object's map. The object moved from is emptied by the move, so its
// slots are cleared too.
MemoryFields::MemoryFields(const MemoryFields& other) : texts_(other.texts_), check_value_(other.check_value_) {}

MemoryFields::MemoryFields(MemoryFields&& other) noexcept
    : texts_(std::move(other.texts_)), check_value_(other.check_value_) {
    other.slots_.fill(nullptr);
}

MemoryFields& MemoryFields::operator=(const MemoryFields& other) {
    if (this != &other) {
        texts_ = other.texts_;
        check_value_ = other.check_value_;
        slots_.fill(nullptr);
    }
    return *this;
}

MemoryFields& MemoryFields::operator=(MemoryFields&& other) noexcept {
    if (this != &other) {
        texts_ = std::move(other.texts_);
        check_value_ = other.check_value_;
        slots_.fill(nullptr);
        other.slots_.fill(nullptr);
    }
    return *this;
}

// Inline in both callers: on the usual path it is a few instructions.
inline std::string* MemoryFields::TextOf(std::string_view name) {
    const int number = SlotOf(name);
    std::string** const slot = number < 0 ? nullptr : &slots_[static_cast<std::size_t>(number)];
    if (slot != nullptr && *slot != nullptr) return *slot;
    return FindAndRemember(name, slot);
}

// Apart from TextOf, so the usual path saves no registers for the map search.
std::string* MemoryFields::FindAndRemember(std::string_view name, std::string** slot) {
    const auto found = texts_.find(name);
    if (found == texts_.end()) return nullptr;
    if (slot != nullptr) *slot = &found->second;
    return &found->second;
}

std::string MemoryFields::ReadText(std::string_view name) {
    const std::string* const text = TextOf(name);
    return text == nullptr ? std::string() : *text;
}

void MemoryFields::WriteText(std::string_view name, std::string_view text) {
    if (std::string* const held = TextOf(name)) {
        if (text.size() <= held->size()) {
            // A result usually replaces one of its own length: copied in place
            // without assign's general case. move, since text may lie in held.
            std::char_traits<char>::move(held->data(), text.data(), text.size());
            held->resize(text.size());
        } else {
            held->assign(text);
        }
        return;
    }
    const auto entry = texts_.emplace(name, text).first;
    if (const int number = SlotOf(name); number >= 0) {
        slots_[static_cast<std::size_t>(number)] = &entry->second;
    }
}

}  // namespace calc
