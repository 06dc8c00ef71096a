#pragma once

#include <ctime>
#include <string>

struct sqlite3;

namespace engine {

// The file side of the key-value store: telling a sound store file from a damaged or
// foreign one, keeping the last good copy beside it, setting damaged files aside and
// putting the copy back.
namespace store_file {

// Written into every store file (SQLite's application id and user version): which
// program the file belongs to, and which layout of the "kv" table it uses.
constexpr int kApplicationId = 0x5a584b56;  // "ZXKV"
constexpr int kFormatVersion = 1;

enum class Verdict {
    Sound,       // a store of this program in a format it knows (or an empty database)
    Newer,       // a store written by a newer version: readable, not to be written
    Damaged,     // unreadable, failing its integrity check, or another program's file
    Unavailable  // cannot be opened right now (missing folder, permission, locked)
};

struct Inspection {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;  // why it is not sound, for the log
};

// Examines an existing file without writing to it (SQLite may roll back the journal of
// an interrupted commit, which is part of reading it).
Inspection inspect(const std::string& path);

// Path of the last good copy of the store at `path`.
std::string lastGoodCopyPath(const std::string& path);

// The names of the files that making the last good copy of one store touches, made once
// for that store: a copy made during play (an item spent in a battle) builds no strings.
struct LastGoodCopyNames {
    explicit LastGoodCopyNames(const std::string& storePath);
    std::string copy;
    std::string temporary;             // the copy being made, renamed over `copy` once checked
    std::string temporarySidecars[3];  // its journal files, removed with it
    std::string folder;                // synced after the rename
};

// Copies the open store into its last good copy, checks the copy and only then replaces
// the previous copy, so the copy on disk is always complete. Returns false (and logs)
// when it could not; the previous copy then stays.
bool saveLastGoodCopy(sqlite3* db, const LastGoodCopyNames& names);
// Puts the last good copy in place of the store (the store file must be out of the way).
bool restoreLastGoodCopy(const std::string& path);
// When the last good copy was made; 0 when there is none.
std::time_t lastGoodCopyTime(const std::string& path);

// Renames a damaged store (and its journal) to "<path>.corrupt-<n>" and deletes the
// oldest such copies beyond the newest three. Returns the name it was kept under, or an
// empty string when it could not be moved.
std::string moveAside(const std::string& path);

}  // namespace store_file
}  // namespace engine
