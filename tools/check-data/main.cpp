#include "tools/check-data/CheckerMain.h"
#include "tools/check-data/DataChecker.h"

// zephyrix-check-data DIR: loads the data tables of an asset folder as the game does and
// lists every name that resolves to nothing. Exit status 0 when the data is complete,
// 1 when something is missing, 2 on a usage error.
int main(int argc, char** argv) {
    return runChecker(argc, argv, [](const std::string& dir, std::ostream& out) {
        return DataChecker(dir).run(out);
    });
}
