#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/system.h"

int main(int argc, char** argv) {
    batch::PrepareStandardStreams();
    std::vector<std::string> arguments = batch::CommandArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return batch::RunCommand(static_cast<int>(arguments.size()), pointers.data());
}
