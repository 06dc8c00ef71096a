#pragma once

#include <string>
#include <vector>

// Collects what the engine's loaders log while it is alive, so that a checker can report
// each complaint against the file it was loading. The engine log goes back to stderr when
// it ends. One at a time; main thread only.
class LoaderLog {
public:
    // Paths below `root` are shown relative to it, as the game names its files.
    explicit LoaderLog(std::string root);
    ~LoaderLog();
    LoaderLog(const LoaderLog&) = delete;
    LoaderLog& operator=(const LoaderLog&) = delete;

    // The lines logged since the last call, emptied.
    std::vector<std::string> take();

private:
    std::string m_root;
    std::vector<std::string> m_lines;
};
