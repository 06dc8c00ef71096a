/*
 * Judges a store's SQLite file, copies it, puts the copy back and sets damaged files aside.
 * inspect() opens a file and hands it to examine(), which turns result codes and the file's own
 * marks into a verdict; saveLastGoodCopy() puts a fresh copy through the same examination before
 * it may replace the previous one. Copying and restoring both write a temporary file, sync it,
 * rename it into place and sync the folder, in that order. No state is kept between calls: the
 * functions meet only through file names derived from the store's path.
 */
#include "engine/platform/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <set>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine::store_file {

namespace fs = std::filesystem;

namespace {

constexpr int kKeptCorruptCopies = 3;
// SQLite finds these files by adding the suffix to the database's name, so they have to be moved
// or removed together with it.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
// gives 11, SQLITE_CORRUPT. The short read is compared whole because its primary code,
// SQLITE_IOERR, also covers faults that say nothing about the file's content.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ;
}

// Runs a one-row query and returns its first column as text; `rc` gets the result code.
std::string queryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied before the finalize below. A NULL
            // column leaves the result empty, just as a query without rows does.
            if (const unsigned char* value = sqlite3_column_text(stmt, 0))
                text = reinterpret_cast<const char*>(value);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

// NULL becomes an empty string. After an error the rows read so far are still returned, so callers
// check `rc` before using the list.
std::vector<std::string> queryColumn(sqlite3* db, const char* sql, int column, int& rc) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(stmt, column);
        rows.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(stmt);
    return rows;
}

// Whether `sql`'s rows hold exactly `expected` in `column`, in order. Reads them in place,
// so a sound store is checked without building its lists (a copy is checked in play).
bool columnIs(sqlite3* db, const char* sql, int column, std::initializer_list<const char*> expected,
              int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    auto next = expected.begin();
    bool same = true;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        if (next == expected.end()) {
            // A surplus row settles the answer, but stepping goes on so that `rc` still reports
            // how the whole read ended.
            same = false;
        } else {
            same = same && std::strcmp(value ? value : "", *next) == 0;
            ++next;
        }
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(stmt);
    // Too few rows also count as a difference: after "key" and "type" alone, `next` still points
    // at "value".
    return same && next == expected.end();
}

// The file's own layout: just the table "kv" (key, type, value) and its key index.
// Returns an empty string when it matches, otherwise what is found instead.
std::string schemaMismatch(sqlite3* db, bool marked, int& rc) {
    // SQLite itself names the index behind the key "sqlite_autoindex_kv_1"; leaving it out makes a
    // matching file list just "kv".
    constexpr const char* kObjects =
        "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex_kv_%'";
    // Column 1 of table_info is the column's name. The queries below run only when this test
    // fails, to find words for what is there.
    if (columnIs(db, kObjects, 0, {"kv"}, rc) &&
        columnIs(db, "PRAGMA table_info(kv)", 1, {"key", "type", "value"}, rc))
        return {};
    std::vector<std::string> objects = queryColumn(db, kObjects, 0, rc);
    if (rc != SQLITE_OK) return "its table list cannot be read";
    // An empty database is a store not yet begun, unless it says it is one of ours.
    if (objects.empty()) return marked ? "its table \"kv\" is missing" : "";
    std::vector<std::string> columns = queryColumn(db, "PRAGMA table_info(kv)", 1, rc);
    if (rc != SQLITE_OK) return "its table \"kv\" cannot be read";
    if (objects == std::vector<std::string>{"kv"} &&
        columns == std::vector<std::string>{"key", "type", "value"})
        return {};
    std::string names;
    for (const std::string& name : objects) names += (names.empty() ? "" : ", ") + name;
    return "its tables are not this game's (" + names + ")";
}

// Asks in turn whether the file can be read, whose it is, which format it has and whether its
// tables fit; the first bad answer decides.
Inspection examine(sqlite3* db) {
    int rc = SQLITE_OK;
    const std::string verdict = queryText(db, "PRAGMA quick_check", rc);
    // A check that could not run proves no damage by itself: a locked file gives SQLITE_BUSY and
    // becomes Unavailable.
    if (rc != SQLITE_OK) {
        return {isDamage(rc) ? Verdict::Damaged : Verdict::Unavailable, sqlite3_errmsg(db)};
    }
    if (verdict != "ok") return {Verdict::Damaged, "integrity check: " + verdict};
    const int application = std::atoi(queryText(db, "PRAGMA application_id", rc).c_str());
    const int version = std::atoi(queryText(db, "PRAGMA user_version", rc).c_str());
    // SQLite reports 0 for a database that never set an id, so such a file is not refused here but
    // judged by its tables.
    if (application != 0 && application != kApplicationId) {
        return {Verdict::Damaged, format("another program's database (application id %#x)",
                                         static_cast<unsigned>(application))};
    }
    // Comes before the table check, because a newer format may have other tables and would then be
    // taken for damage.
    if (application == kApplicationId && version > kFormatVersion) {
        return {Verdict::Newer,
                format("written by a newer version of the game (format %d; this one knows %d)",
                       version, kFormatVersion)};
    }
    std::string mismatch = schemaMismatch(db, application == kApplicationId, rc);
    // Tested before `mismatch`, which also holds words when a read merely failed; otherwise a lock
    // would be reported as damage.
    if (rc != SQLITE_OK && !isDamage(rc)) return {Verdict::Unavailable, sqlite3_errmsg(db)};
    if (!mismatch.empty()) return {Verdict::Damaged, mismatch};
    return {Verdict::Sound, {}};
}

// "save/kv.db" gives "save"; a bare "kv.db" has no parent, and "." stands for the current folder.
std::string folderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Makes a finished rename in `folder` survive a power cut.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The rename has already happened, so a folder that cannot be opened is passed over without
    // failing the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Has to succeed before the rename; otherwise a power cut could leave the final name on a file
// whose content never reached the disk.
bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Files that do not exist are no error, and other failures are ignored too.
void removeWithSidecars(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* suffix : kSidecars) fs::remove(path + suffix, ec);
}

// The same for a file whose sidecar names are made already (`::unlink` builds no path).
void removeWithSidecars(const LastGoodCopyNames& names) {
    ::unlink(names.temporary.c_str());
    for (const std::string& sidecar : names.temporarySidecars) ::unlink(sidecar.c_str());
}

// The numbers n of the "<path>.corrupt-<n>" files beside `path`.
std::set<int> corruptCopyNumbers(const std::string& path) {
    std::set<int> numbers;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::error_code ec;
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // With `ec` given, a folder that cannot be opened yields no entries instead of throwing, and
    // the result is empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // "kv.db.corrupt-12" yields 12, while "kv.db.corrupt-12-wal" is passed over because
        // "12-wal" is not all digits. Nine digits are the limit because 999999999 fits an int and
        // a longer number could make std::stoi throw.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        numbers.insert(std::stoi(digits));
    }
    return numbers;
}

}  // namespace

Inspection inspect(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {Verdict::Unavailable, "not a file"};
    // SQLite opens a zero-length file as a valid empty database, which examine() would call Sound.
    if (fs::file_size(path, ec) == 0 && !ec) return {Verdict::Damaged, "the file is empty"};
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a file that vanished since the check above is not made anew.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Inspection found;
    if (rc != SQLITE_OK) {
        found = {isDamage(rc) ? Verdict::Damaged : Verdict::Unavailable,
                 db ? sqlite3_errmsg(db) : "out of memory"};
    } else {
        // Without extended codes a short read would arrive as plain SQLITE_IOERR, and isDamage()
        // would not recognise it.
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        found = examine(db);
    }
    // A failed open can still leave a handle to close, and closing null does nothing. The message
    // was copied into `found` before this.
    sqlite3_close_v2(db);
    return found;
}

std::string lastGoodCopyPath(const std::string& path) {
    return path + ".last-good";
}

// The constructor below fills the array by counting through kSidecars, so a suffix added there
// without a larger array would write past its end.
static_assert(std::size(kSidecars) ==
              std::extent_v<decltype(LastGoodCopyNames::temporarySidecars)>);

// Relies on `copy` being declared first, since the other members are built from it. "kv.db" gives
// "kv.db.last-good", "kv.db.last-good.tmp", sidecars such as "kv.db.last-good.tmp-wal", and the
// folder ".".
LastGoodCopyNames::LastGoodCopyNames(const std::string& storePath)
    : copy(lastGoodCopyPath(storePath)), temporary(copy + ".tmp"), folder(folderOf(copy)) {
    for (std::size_t i = 0; i < std::size(kSidecars); ++i)
        temporarySidecars[i] = temporary + kSidecars[i];
}

bool saveLastGoodCopy(sqlite3* db, const LastGoodCopyNames& names) {
    const std::string& copy = names.copy;
    const std::string& temporary = names.temporary;
    // Clears what an interrupted attempt left behind; an old journal could otherwise be applied to
    // the new file.
    removeWithSidecars(names);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    // The copy is checked before it is used, so it needs no journal of its own.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", db, "main");
        // -1 copies all pages in one call, which ends with SQLITE_DONE on success. When the backup
        // cannot start, the error is kept in `target`.
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(target);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // Finishing is needed after a failed step too, to free the backup; the step's own error is
        // kept if there was one.
        if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_OK)
            rc = sqlite3_errcode(target);
    }
    // From here on an empty `reason` means success, and each later step runs only while it is
    // empty.
    std::string reason = rc == SQLITE_OK ? "" : (target ? sqlite3_errmsg(target) : "out of memory");
    if (rc == SQLITE_OK) {
        Inspection check = examine(target);
        // Newer is accepted as well: the copy is then a faithful one of a store in a later format.
        if (check.verdict != Verdict::Sound && check.verdict != Verdict::Newer)
            reason = check.reason.empty() ? "the copy does not read back" : check.reason;
    }
    sqlite3_close_v2(target);
    if (reason.empty() && !syncFile(temporary)) reason = "cannot sync it";
    if (reason.empty() && std::rename(temporary.c_str(), copy.c_str()) != 0)
        reason = "cannot rename it into place";
    if (!reason.empty()) {
        engine::log(
            "KeyValueStore: cannot make the last good copy %s: %s; keeping the previous one",
            copy.c_str(), reason.c_str());
        removeWithSidecars(names);
        return false;
    }
    syncFolder(names.folder);
    return true;
}

// Copies instead of renaming, so the last good copy stays for another time. Only the main file is
// replaced: a journal still beside `path` would be taken for the restored file's own.
bool restoreLastGoodCopy(const std::string& path) {
    const std::string temporary = path + ".restore.tmp";
    std::error_code ec;
    fs::copy_file(lastGoodCopyPath(path), temporary, fs::copy_options::overwrite_existing, ec);
    if (ec || !syncFile(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // `ec` is set only when the copying failed; a failed sync or rename is logged as "write
        // failed".
        engine::log("KeyValueStore: cannot put the last good copy back as %s: %s", path.c_str(),
                    ec ? ec.message().c_str() : "write failed");
        fs::remove(temporary, ec);
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

// Renaming keeps the modification time, so this is when the copy's content was written.
std::time_t lastGoodCopyTime(const std::string& path) {
    struct stat info {};
    if (::stat(lastGoodCopyPath(path).c_str(), &info) != 0) return 0;
    return info.st_mtime;
}

std::string moveAside(const std::string& path) {
    std::set<int> taken = corruptCopyNumbers(path);
    // Counts on from the highest number and fills no gaps, so a lower number is always an older
    // file: 2, 3 and 5 give 6.
    const int number = taken.empty() ? 1 : *taken.rbegin() + 1;
    std::string aside = path + ".corrupt-" + std::to_string(number);
    // On failure the journals have not been touched and stay with their database.
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    // A leftover journal belongs to the old file and must not be replayed into a new one.
    std::error_code ec;
    for (const char* suffix : kSidecars) {
        std::string sibling = path + suffix;
        if (fs::exists(sibling, ec)) std::rename(sibling.c_str(), (aside + suffix).c_str());
    }
    taken.insert(number);
    // The set is ordered, so its first number is the oldest: with 2, 3, 5 and 6 present, 2 is
    // deleted with its sidecars.
    while (static_cast<int>(taken.size()) > kKeptCorruptCopies) {
        removeWithSidecars(path + ".corrupt-" + std::to_string(*taken.begin()));
        taken.erase(taken.begin());
    }
    return aside;
}

}  // namespace engine::store_file
