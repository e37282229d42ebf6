#pragma once

// A readable, stable name for a row of a parameterised table, from the text
// the row is about: GoogleTest's own name is the row's index, and ctest lists
// the row's raw bytes beside it, pointers included, which change from build
// to build. The row's place in its table leads the name, so two rows whose
// texts read alike stay apart.

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace test_rows {

// "0_Minus2Point5", "1__33Tab"; letters and digits as they are, every
// other sign by its word (GoogleTest takes letters, digits and '_' only).
inline std::string RowName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index);
    if (text.empty()) return name + "_Empty";
    name += '_';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            name += c;
            continue;
        }
        switch (c) {
            case '.': name += "Point"; break;
            case ',': name += "Comma"; break;
            case '-': name += "Minus"; break;
            case '+': name += "Plus"; break;
            case ' ': name += '_'; break;
            case '\t': name += "Tab"; break;
            case '/': name += "Slash"; break;
            case ':': name += "Colon"; break;
            default: {
                char hex[4];
                std::snprintf(hex, sizeof hex, "x%02X", byte);
                name += hex;
            }
        }
    }
    return name;
}

// A double as the name's text: the shortest form that reads back, "1e+200".
inline std::string NumberName(double x) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, x);
    return std::string(text, written.ptr);
}

}  // namespace test_rows
