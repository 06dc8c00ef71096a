/*
 * Makes a uniquely named temporary folder and ties its life to an object: the folder is made
 * first, and only on success the object whose destructor deletes it.
 */
#include "host/ScratchDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace host {

std::unique_ptr<ScratchDirectory> ScratchDirectory::create() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zephyrix-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "zephyrix: cannot make a scratch folder in %s: %s\n",
                     base.string().c_str(), std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<ScratchDirectory>(new ScratchDirectory(name.data()));
}

ScratchDirectory::~ScratchDirectory() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace host
