#include <string>

#include "calc/calc.h"

namespace calc {

MemoryFields::MemoryFields(
    std::initializer_list<std::pair<const std::string, std::string>> texts, int check_value)
    : texts_(texts), check_value_(check_value) {}

// Inline in both callers: on the usual path it is a few instructions.
inline std::string* MemoryFields::Held(std::string_view name) {
    std::string** const slot = slots_.Find(name);
    if (slot != nullptr && *slot != nullptr) return *slot;
    return Search(name, slot);
}

// Apart from Held, so the usual path saves no registers for the map search.
std::string* MemoryFields::Search(std::string_view name, std::string** slot) {
    const auto found = texts_.find(name);
    if (found == texts_.end()) return nullptr;
    if (slot != nullptr) *slot = &found->second;
    return &found->second;
}

std::string MemoryFields::ReadText(std::string_view name) {
    const std::string* const text = Held(name);
    return text == nullptr ? std::string() : *text;
}

void MemoryFields::WriteText(std::string_view name, std::string_view text) {
    if (std::string* const held = Held(name)) {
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
    if (std::string** const slot = slots_.Find(name)) *slot = &entry->second;
}

}  // namespace calc
