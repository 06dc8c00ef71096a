#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds and reads the game's files.
//
// A search path is either absolute or relative; relative entries (including "") are
// resolved against the resource root (the packaged asset folder). `fullPathForFilename`
// tries each search path in order and returns the first existing file.
//
// Configure the root and the search paths on the main thread before loading starts; the
// const look-ups and reads are then safe from any thread (the texture cache loads on a
// worker). `getWritablePath` and `setWritablePath` are safe from any thread.
class FileUtils {
public:
    static FileUtils& shared();

    // The packaged asset folder that relative search paths hang off. Absolute (a relative
    // `dir` is made absolute against the current directory); stored with a trailing '/'.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // Entries are kept as given, except that a non-empty entry gains a trailing '/'; they
    // are resolved at each look-up, so the root may be set before or after. An empty list
    // searches the resource root alone. Initially the list is {""}.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The directory where the game may write (saves, logs), ending in '/'. Created on
    // first use. Defaults to the platform's per-user data directory for "zephyrix"
    // ($XDG_DATA_HOME/zephyrix, else ~/.local/share/zephyrix).
    std::string getWritablePath();
    // The same into `path`, which allocates nothing when `path` has the room.
    void getWritablePath(std::string& path);
    void setWritablePath(const std::string& dir);
    // The per-user folder for "zephyrix" that the XDG variable `xdgVariable` (for example
    // "XDG_CONFIG_HOME") names, else `belowHome` (for example ".config") in the home
    // directory, else below the temporary directory; ending in '/', not created.
    static std::string userFolder(const char* xdgVariable, const char* belowHome);
    // The folder part of `path`, ending in '/'; "" for a bare file name.
    static std::string folderOf(const std::string& path);

    // The first existing file for `name` along the search paths; an absolute name that
    // exists is returned as is. Returns `name` unchanged when nothing is found (callers
    // then fail to open it and take their default). Directories never match.
    //
    // Each relative name is looked up on disk once: the answer, "not found" included, is
    // kept until the search paths or the root change, a file is written through
    // writeFile, or purgeCachedPaths is called (for files that appear by other means).
    std::string fullPathForFilename(const std::string& name) const;
    // The same answer by reference, without a copy: valid until the cache is purged.
    const std::string& cachedFullPath(const std::string& name) const;
    void purgeCachedPaths() const;
    // True when `path` names a regular file: an absolute path is checked as is, a
    // relative one is looked up along the search paths.
    bool isFileExist(const std::string& path) const;

    // Whole file (looked up along the search paths); nullopt when it cannot be read.
    std::optional<std::string> getFileData(const std::string& name) const;
    // Writes the whole file, replacing it atomically (write to a temporary, then rename).
    // `path` is a full path, normally below `getWritablePath()`; missing parent folders
    // are created. Returns false (and logs) on failure, leaving any old file untouched.
    bool writeFile(const std::string& path, const std::string& data) const;

    // File names (not paths) directly inside a folder under the resource root, sorted.
    // Sub-folders and hidden files (names starting with '.') are left out; a missing
    // folder gives an empty list. An absolute `folder` is listed as is.
    std::vector<std::string> listFolder(const std::string& folder) const;

private:
    std::string resolveSearchPath(const std::string& entry) const;
    // The path to open for `name`: an absolute name as is, a relative one only when found.
    std::optional<std::string> findFile(const std::string& name) const;

    struct CachedPath {
        std::string path;  // the name itself when not found
        bool found = false;
    };
    const CachedPath& lookUp(const std::string& name) const;

    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths{""};
    // Relative names already looked up (the loader thread looks up too).
    mutable std::mutex m_cacheMutex;
    mutable std::unordered_map<std::string, CachedPath> m_cache;
    std::mutex m_writableMutex;
    std::string m_writablePath;
    bool m_writableReady = false;
};

}  // namespace engine
