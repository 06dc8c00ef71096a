#pragma once

#include <functional>
#include <ostream>
#include <string>

// The command line shared by the content checkers: `PROGRAM DIR`. Checks that DIR is a
// folder, points the writable directory at an empty temporary folder (stored progress
// from a real save must not leak in), runs `check` on DIR's absolute path with standard
// output, and removes the folder again. Returns the exit status: 0 when `check` found no
// problems, 1 when it did, 2 on a usage error.
int runChecker(int argc, char** argv,
               const std::function<int(const std::string& dir, std::ostream& out)>& check);
