#pragma once

#include <memory>
#include <string>

namespace host {

// A fresh folder under the system's temporary directory for a run that must not touch the
// player's save (previews, demos, battles, headless runs). Removed with everything in it
// when the object goes.
class ScratchDirectory {
public:
    // Null, with a message on stderr, when no folder can be made.
    static std::unique_ptr<ScratchDirectory> create();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }

private:
    explicit ScratchDirectory(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

}  // namespace host
