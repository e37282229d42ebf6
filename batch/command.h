#pragma once

// The faultlevel-batch command line: options, files, messages and exit status.

#include <optional>
#include <string>
#include <string_view>

namespace batch {

// Exit status: 0 every case ok, 1 at least one case stopped, 2 a usage error,
// an input that cannot be read as cases, or an output that cannot be written
// or is the input.
// argv holds UTF-8 (see CommandArguments).
int RunCommand(int argc, char** argv);

// The device a file name names on Windows, whatever its folder, extension
// and case ("sub\\Aux.csv" is AUX): CON, PRN, AUX, NUL, COM1 to COM9 or
// LPT1 to LPT9, as Windows spells it; nothing for any other name.
std::optional<std::string> WindowsDeviceName(std::string_view name);

// A file name as a message shows it: a control character (a line feed in
// the name would split "FILE:LINE: ...") written as \n, \r, \t or \xNN.
std::string ShownName(std::string_view name);

}  // namespace batch
