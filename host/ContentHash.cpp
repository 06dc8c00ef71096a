/*
 * Fingerprints the files under a data folder that decide how a battle plays, and words the
 * differences between two such lists. hashContent walks the folder and gives a list sorted by
 * path; contentHash folds that list into one number, and describeContentChange compares two lists
 * by path. contentHash depends on the order of its input, so it relies on that sorting.
 */
#include "host/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "host/Fnv1a.h"

namespace host {

namespace {

// The comparison is case-sensitive: "a.json" counts, "a.JSON" does not.
bool shapesBattles(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".json" || extension == ".ExportJson";
}

}  // namespace

std::vector<Replay::ContentFile> hashContent(const std::string& dataDir) {
    std::vector<Replay::ContentFile> files;
    std::error_code ec;
    const std::filesystem::path root(dataDir);
    // A content author's data folder may be a tree of links into another.
    constexpr auto options = std::filesystem::directory_options::follow_directory_symlink |
                             std::filesystem::directory_options::skip_permission_denied;
    // With the error_code overloads, a root that cannot be opened gives an empty list instead of
    // an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(root, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || !shapesBattles(it->path())) continue;
        Replay::ContentFile f;
        // Relative paths with forward slashes let lists from different root folders be compared.
        f.path = it->path().lexically_relative(root).generic_string();
        Fnv1a hash;
        std::ifstream in(it->path(), std::ios::binary);
        char buffer[1 << 14];
        // The last, short read fails but still leaves its bytes in the buffer, which gcount
        // reveals. A file of 20000 bytes is hashed as 16384 and then 3616.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            hash.addBytes(buffer, static_cast<std::size_t>(in.gcount()));
        }
        f.hash = hash.value();
        files.push_back(f);
    }
    // Directory iteration has no specified order; without sorting, equal folders could give
    // different content hashes.
    std::sort(
        files.begin(), files.end(),
        [](const Replay::ContentFile& a, const Replay::ContentFile& b) { return a.path < b.path; });
    return files;
}

std::uint64_t contentHash(const std::vector<Replay::ContentFile>& files) {
    Fnv1a hash;
    for (const Replay::ContentFile& f : files) {
        hash.addBytes(f.path.c_str(), f.path.size() + 1);  // with its terminating zero
        hash.add(f.hash);
    }
    return hash.value();
}

std::string describeContentChange(const std::vector<Replay::ContentFile>& recorded,
                                  const std::vector<Replay::ContentFile>& now, std::size_t limit) {
    // Maps keep the paths sorted, so the text lists added and changed files by path first, then
    // the removed ones.
    std::map<std::string, std::uint64_t> before, after;
    for (const auto& f : recorded) before[f.path] = f.hash;
    for (const auto& f : now) after[f.path] = f.hash;
    std::vector<std::string> changes;
    for (const auto& [path, hash] : after) {
        auto it = before.find(path);
        if (it == before.end()) {
            changes.push_back("added " + path);
        } else if (it->second != hash) {
            changes.push_back("changed " + path);
        }
    }
    for (const auto& [path, hash] : before) {
        if (!after.count(path)) changes.push_back("removed " + path);
    }
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < limit; ++i) {
        if (!text.empty()) text += "; ";
        text += changes[i];
    }
    // With 8 changes and a limit of 6, six are named and "; and 2 more" follows.
    if (changes.size() > limit) text += "; and " + std::to_string(changes.size() - limit) + " more";
    return text;
}

}  // namespace host
