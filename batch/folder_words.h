#pragma once

// How a message of -o names the folder of the file: the current folder in
// words, any other as written ("FOLDER/" or "FOLDER\"). Both system sides of
// output_file.h say it.

#include <string>

#include "calc/catalogue.h"

namespace batch {

inline std::string FolderWords(const std::string& folder) {
    return folder == "." ? calc::Say(calc::Said::FolderCurrent) : calc::Say(calc::Said::FolderNamed, {folder});
}

}  // namespace batch
