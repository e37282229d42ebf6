#pragma once

// The faultlevel-batch command line: options, files, messages and exit status.

namespace batch {

// Exit status: 0 every case ok, 1 at least one case stopped, 2 a usage error,
// an input that cannot be read as cases, or an output that cannot be written
// or is the input.
// argv holds UTF-8 (see CommandArguments).
int RunCommand(int argc, char** argv);

}  // namespace batch
