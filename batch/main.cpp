#include "batch/command.h"

int main(int argc, char** argv) { return batch::RunCommand(argc, argv); }
