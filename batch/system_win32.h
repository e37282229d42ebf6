#pragma once

// The Windows side's own helpers, shared by its files: names and texts are
// UTF-8 in the program and UTF-16 for the system's ...W calls.

#include <string>
#include <string_view>

namespace batch {

std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

}  // namespace batch
