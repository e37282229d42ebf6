#include "calc/calc.h"

namespace calc {

MemoryFields::MemoryFields(
    std::initializer_list<std::pair<const std::string, std::string>> texts, int check_value)
    : texts_(texts), check_value_(check_value) {}

std::string MemoryFields::ReadText(std::string_view name) {
    const auto found = texts_.find(name);
    return found == texts_.end() ? std::string() : found->second;
}

void MemoryFields::WriteText(std::string_view name, std::string_view text) {
    const auto found = texts_.find(name);
    if (found == texts_.end()) {
        texts_.emplace(name, text);
    } else {
        found->second.assign(text);
    }
}

}  // namespace calc
