#pragma once

#include "platform/host.h"

#include <QStringList>

#include <vector>

namespace corvane {

// The account files named on the command line (the program's own name first, as Qt gives it),
// each made absolute against the current folder. Arguments starting with '-' are options Qt did
// not take and are left alone, up to a "--" after which every argument is a file.
std::vector<FileChoice> FilesFromCommandLine(const QStringList& arguments);

} // namespace corvane
