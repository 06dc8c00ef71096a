#include "tools/check-content/ContentChecker.h"
#include "tools/check-data/CheckerMain.h"

// zephyrix-check-content DIR: loads the whole content of an asset folder through the
// game's own loaders, checks the files against their formats and lists every name that
// is missing or malformed. Exit status 0 when the content is complete, 1 when something
// is missing or malformed, 2 on a usage error.
int main(int argc, char** argv) {
    return runChecker(argc, argv, [](const std::string& dir, std::ostream& out) {
        return ContentChecker(dir).run(out);
    });
}
