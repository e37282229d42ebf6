#pragma once

// The blanks around a typed text. A field, a case input and a CSV cell are
// trimmed of spaces and tabs alone, as the number reading skips them; the
// advice on a page's typed text also passes over line ends, form feeds and
// vertical tabs, the rest of the C library's white space, which a text pasted
// into a field may carry.

#include <string_view>

namespace calc {

enum class Blanks { SpacesAndTabs, WhiteSpace };

constexpr bool IsBlank(char c, Blanks blanks = Blanks::SpacesAndTabs) {
    if (c == ' ' || c == '\t') return true;
    return blanks == Blanks::WhiteSpace && (c == '\n' || c == '\r' || c == '\f' || c == '\v');
}

constexpr std::string_view Trimmed(std::string_view text, Blanks blanks = Blanks::SpacesAndTabs) {
    while (!text.empty() && IsBlank(text.front(), blanks)) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back(), blanks)) text.remove_suffix(1);
    return text;
}

}  // namespace calc
