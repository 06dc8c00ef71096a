/*
 * Turns names into paths, and reads, writes and lists files with POSIX calls and std::filesystem.
 * Relative names go through lookUp, which searches the disk once per name and keeps the answer in
 * a map; findFile, cachedFullPath and isFileExist all draw on that answer, and getFileData reads
 * the path findFile yields. Changing the root or the search paths, or writing a file, empties the
 * map, so later look-ups go to disk again. The writable directory is separate state under its own
 * mutex, worked out and created on first request.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string makeAbsolute(const std::string& dir) {
    if (isAbsolute(dir)) return dir;
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    return ec ? dir : absolute.string();
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Services and some sandboxes run without HOME; the password database still knows.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when no entry matches and then leaves `found` null, so both are
    // tested. The strings of the entry lie inside `buffer`; returning one copies it before the
    // buffer is destroyed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return "";
}

bool writeAll(int fd, const std::string& data) {
    // write may take fewer bytes than offered. With 10 bytes of which 4 are taken, the next call
    // starts at offset 4 and offers 6.
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a completed rename survive a power cut; failure only weakens that guarantee.
void syncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent, which means the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // With the current directory /opt/game, "assets" is stored as "/opt/game/assets/". An empty
    // `dir` clears the root, and relative entries then resolve against the current directory.
    m_resourceRoot = dir.empty() ? std::string() : withTrailingSlash(makeAbsolute(dir));
    purgeCachedPaths();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const auto& path : paths) m_searchPaths.push_back(withTrailingSlash(path));
    purgeCachedPaths();
}

void FileUtils::purgeCachedPaths() const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_cache.clear();
}

std::string FileUtils::folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // "a/b.png" gives "a/", since the slash itself is kept.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileUtils::userFolder(const char* xdgVariable, const char* belowHome) {
    // Relative values of the XDG variables are invalid by the XDG rules and must be ignored.
    const char* xdg = std::getenv(xdgVariable);
    if (xdg && isAbsolute(xdg)) return withTrailingSlash(xdg) + "zephyrix/";
    std::string home = homeDirectory();
    if (!home.empty()) return withTrailingSlash(home) + belowHome + "/zephyrix/";
    std::error_code ec;
    std::string temp = fs::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    engine::log("FileUtils: no home directory, using %s", temp.c_str());
    return withTrailingSlash(temp) + "zephyrix/";
}

std::string FileUtils::getWritablePath() {
    std::string path;
    getWritablePath(path);
    return path;
}

void FileUtils::getWritablePath(std::string& path) {
    std::lock_guard<std::mutex> lock(m_writableMutex);
    // An empty path means none is chosen yet, so setWritablePath("") brings back the default.
    if (m_writablePath.empty()) m_writablePath = userFolder("XDG_DATA_HOME", ".local/share");
    if (!m_writableReady) {
        std::error_code ec;
        fs::create_directories(m_writablePath, ec);
        // The directory itself is tested because create_directories also returns false when it
        // already existed. After a failure m_writableReady stays false: the path is still handed
        // out, and the next call tries to create it again.
        if (fs::is_directory(m_writablePath, ec)) {
            m_writableReady = true;
        } else {
            engine::log("FileUtils: cannot create the writable directory %s: %s",
                        m_writablePath.c_str(), ec.message().c_str());
        }
    }
    path.assign(m_writablePath);
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_writableMutex);
    m_writablePath = dir.empty() ? std::string() : withTrailingSlash(makeAbsolute(dir));
    // The new directory is created by the next getWritablePath, not here.
    m_writableReady = false;
}

std::string FileUtils::resolveSearchPath(const std::string& entry) const {
    // With the root "/data/", the entry "hd/" gives "/data/hd/" and "" gives "/data/". Callers
    // append the name directly, so both parts rely on their trailing slash.
    return isAbsolute(entry) ? entry : m_resourceRoot + entry;
}

const FileUtils::CachedPath& FileUtils::lookUp(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    // The lock is held through the disk search, so a second thread asking for the same name waits
    // and never sees a half-filled entry. References to unordered_map elements survive later
    // insertions, which lets the result be used after the lock is released, until a purge.
    auto [it, fresh] = m_cache.try_emplace(name);
    if (!fresh) return it->second;
    CachedPath& answer = it->second;
    answer.path = name;
    if (isAbsolute(name)) {
        answer.found = true;  // taken as given
        return answer;
    }
    static const std::vector<std::string> kRootOnly{""};
    const auto& entries = m_searchPaths.empty() ? kRootOnly : m_searchPaths;
    std::error_code ec;
    for (const auto& entry : entries) {
        std::string candidate = resolveSearchPath(entry) + name;
        // The first match wins, so earlier search paths override later ones. An error on one
        // candidate counts as no match and the search goes on.
        if (fs::is_regular_file(candidate, ec)) {
            answer = {std::move(candidate), true};
            break;
        }
    }
    return answer;
}

std::optional<std::string> FileUtils::findFile(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    // Taken without touching the disk or the cache; a missing file shows up in getFileData when
    // open fails.
    if (isAbsolute(name)) return name;
    const CachedPath& answer = lookUp(name);
    if (!answer.found) return std::nullopt;
    return answer.path;
}

const std::string& FileUtils::cachedFullPath(const std::string& name) const {
    static const std::string kNothing;
    return name.empty() ? kNothing : lookUp(name).path;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return cachedFullPath(name);
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    // lookUp reports every absolute name as found, so those need a real check on disk.
    if (!isAbsolute(path)) return lookUp(path).found;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> FileUtils::getFileData(const std::string& name) const {
    auto found = findFile(name);
    if (!found) {
        engine::log("FileUtils: \"%s\" not found along the search paths", name.c_str());
        return std::nullopt;
    }
    const std::string& path = *found;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine::log("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Opening a directory read-only succeeds, hence the type check. It asks the descriptor rather
    // than the path, so it describes the very file that is read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        engine::log("FileUtils: \"%s\" is not a regular file", path.c_str());
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // The size only reserves memory; the loop reads until end of file, so a file that grows or
    // shrinks meanwhile is still read to its end.
    data.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            engine::log("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool FileUtils::writeFile(const std::string& path, const std::string& data) const {
    if (path.empty()) {
        engine::log("FileUtils: cannot write a file without a name");
        return false;
    }
    fs::path target(path);
    fs::path parent = target.parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (!fs::is_directory(parent, ec)) {
            engine::log("FileUtils: cannot create the folder of \"%s\"", path.c_str());
            return false;
        }
    }
    // The temporary sits beside the target so the rename stays on one file system.
    std::string temp = path + ".tmp-XXXXXX";
    // mkostemp replaces the X's in `temp` with the name it picked, which rename and unlink use
    // later. It creates the file readable by its owner alone, hence the fchmod below.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        engine::log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // incomplete contents. The chain stops at the first failure, so errno belongs to that step.
    bool ok = writeAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close runs in either case, but its error is reported only when nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        engine::log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(parent);
    purgeCachedPaths();  // a name that was not found may be found now
    return true;
}

std::vector<std::string> FileUtils::listFolder(const std::string& folder) const {
    std::string dir = isAbsolute(folder) ? folder : m_resourceRoot + folder;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        engine::log("FileUtils: cannot list folder \"%s\": %s", dir.c_str(), ec.message().c_str());
        return names;
    }
    // On an error, increment turns the iterator into the end iterator, so the loop stops and the
    // names gathered so far are still returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // A failed type query skips just this entry and leaves `ec` to the iteration.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(std::move(name));
    }
    if (ec) engine::log("FileUtils: listing \"%s\" stopped: %s", dir.c_str(), ec.message().c_str());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
