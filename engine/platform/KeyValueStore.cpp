/*
 * Keeps the whole key-value table in memory and uses SQLite to make it durable. Opening a store
 * inspects the file, repairs or replaces it if needed, and loads its rows into `committed`.
 * Setters put changes into `pending`, and reads look there first and in `committed` second. A
 * flush writes `pending` in one transaction and merges it into `committed` after the commit
 * succeeds, so a failed flush loses nothing and can be repeated. Without an open file the same
 * maps keep working, and a flush with changes to write tries to open the file again.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoreFile.h"
#include "engine/platform/StoredValue.h"

namespace engine {

namespace fs = std::filesystem;
using store_file::Verdict;

namespace {

// openFile() turns on extended result codes, which carry the primary code in their low byte.
// SQLITE_CORRUPT_VTAB, for example, is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The text is fetched before its length, because sqlite3_column_text() may convert the value and
// sqlite3_column_bytes() then counts the converted UTF-8. The explicit length keeps embedded zero
// bytes; SQL NULL becomes an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

std::string localTime(std::time_t time) {
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

struct KeyValueStore::Impl {
    // `path` is declared before `copyNames` and so is built first; `copyNames` has to read the
    // member, since `filePath` has been moved from by then. Reserving the spare list here means
    // keepPendingEntries() never makes it grow.
    explicit Impl(std::string filePath) : path(std::move(filePath)), copyNames(path) {
        spareEntries.reserve(kSpareEntries);
    }
    ~Impl() { close(); }

    bool open();
    bool openFile(Verdict verdict);
    bool setAside(const std::string& reason);
    bool recover(const std::string& reason);
    bool configure();
    bool load();
    void close();
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // The message belongs to the connection's most recent call, so read it before close(), after
    // which this gives "not open".
    const char* error() const { return db ? sqlite3_errmsg(db) : "not open"; }

    bool flush();
    int writePending();

    const StoredValue* lookup(std::string_view key) const;
    void warnUnreadable(const std::string& key, const StoredValue& found, const char* wanted);
    void set(std::string_view key, std::optional<StoredValue> value);
    void keepPendingEntries();

    // A flush keeps this many of its pending entries (and their keys' room) for the next
    // changes, so that saving the same few keys again in play allocates nothing.
    static constexpr std::size_t kSpareEntries = 32;
    // Characters reserved for the key of a newly made entry, so that a reused entry can take a
    // different, longer key without allocating.
    static constexpr std::size_t kKeyRoom = 48;

    std::string path;
    store_file::LastGoodCopyNames copyNames;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    bool readOnly = false;
    OpenStatus status = OpenStatus::InMemory;
    std::time_t restoredTime = 0;
    // The rows as of the last load or successful flush. flush() can rebuild a broken file from
    // them, so they must mirror the whole table, not just the keys that were asked for.
    std::map<std::string, StoredValue, std::less<>> committed;
    // nullopt marks a key removed since the last flush.
    std::map<std::string, std::optional<StoredValue>, std::less<>> pending;
    std::vector<decltype(pending)::node_type> spareEntries;
    // Keys whose value could not be read as the type asked for.
    std::set<std::string, std::less<>> unreadable;
    // Open `Batch`es; flushes wait while there are any.
    int batchDepth = 0;
};

// Runs at construction and again from flush() while there is no connection. False means there is
// no usable file; `pending` is untouched either way, so the changes made so far can go into
// whatever file a later call opens.
bool KeyValueStore::Impl::open() {
    if (path.empty()) {
        engine::log("KeyValueStore: no file name given; changes stay in memory");
        return false;
    }
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // Nothing ever deletes the store, so a missing file with a copy beside it was lost
        // (or set aside by a run that ended before putting the copy back).
        if (fs::exists(store_file::lastGoodCopyPath(path), ec))
            return recover("the store file is missing");
        // Neither store nor copy exists, so this is a first run: the Sound verdict makes
        // openFile() use the flags that create the file.
        return openFile(Verdict::Sound);
    }
    store_file::Inspection found = store_file::inspect(path);
    // The damaged file has to leave `path` before recover() puts a copy or a new store there. If
    // it cannot be moved, opening stops here so that the file is not written over.
    if (found.verdict == Verdict::Damaged) {
        if (!setAside(found.reason)) return false;
        return recover(found.reason);
    }
    if (found.verdict == Verdict::Unavailable) {
        engine::log("KeyValueStore: cannot open %s: %s; changes stay in memory", path.c_str(),
                    found.reason.c_str());
        return false;
    }
    if (found.verdict == Verdict::Newer) {
        engine::log("KeyValueStore: %s was %s; reading it, but changes are not saved", path.c_str(),
                    found.reason.c_str());
    }
    return openFile(found.verdict);
}

bool KeyValueStore::Impl::setAside(const std::string& reason) {
    const std::string kept = store_file::moveAside(path);
    if (kept.empty()) {
        engine::log(
            "KeyValueStore: %s is damaged (%s) and cannot be moved aside; leaving it untouched, "
            "changes stay in memory",
            path.c_str(), reason.c_str());
        return false;
    }
    engine::log("KeyValueStore: %s is damaged (%s); kept it as %s", path.c_str(), reason.c_str(),
                kept.c_str());
    return true;
}

// Expects nothing of value at `path`: the file is missing or was set aside. The copy is inspected
// before it is put back, so a damaged copy leads to an empty store instead of a second failure.
bool KeyValueStore::Impl::recover(const std::string& reason) {
    const std::string copy = store_file::lastGoodCopyPath(path);
    std::error_code ec;
    // Starting from a Damaged verdict lets a missing copy take the same route as an unreadable
    // one, with its own reason in the log.
    store_file::Inspection copyFound{Verdict::Damaged, "there is none"};
    if (fs::exists(copy, ec)) copyFound = store_file::inspect(copy);
    if ((copyFound.verdict == Verdict::Sound || copyFound.verdict == Verdict::Newer) &&
        store_file::restoreLastGoodCopy(path)) {
        const std::time_t made = store_file::lastGoodCopyTime(path);
        engine::log("KeyValueStore: %s: %s; restored the last good copy, made %s", path.c_str(),
                    reason.c_str(), localTime(made).c_str());
        if (!openFile(copyFound.verdict)) return false;
        // Set after openFile(), which writes its own status on success and would otherwise replace
        // this one.
        status = OpenStatus::Restored;
        restoredTime = made;
        return true;
    }
    engine::log("KeyValueStore: %s: %s, and no last good copy reads (%s); started an empty store",
                path.c_str(), reason.c_str(), copyFound.reason.c_str());
    if (!openFile(Verdict::Sound)) return false;
    status = OpenStatus::StartedFresh;
    return true;
}

// Opens `path`, prepares it for writing unless the verdict is Newer, and loads its rows. On
// failure `db` is null again and `committed` is empty, the state flush() recognises as "try to
// open again".
bool KeyValueStore::Impl::openFile(Verdict verdict) {
    readOnly = verdict == Verdict::Newer;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // Waits up to two seconds for a lock held by another connection before a call fails as
        // busy.
        sqlite3_busy_timeout(db, 2000);
    }
    // configure() comes before load() because it creates the table that load() selects from. It
    // writes to the file, so a read-only store skips it and has no prepared write statements;
    // flush() must turn back before using them.
    if (rc != SQLITE_OK || (!readOnly && !configure()) || !load()) {
        engine::log("KeyValueStore: cannot open %s: %s; changes stay in memory", path.c_str(),
                    error());
        // SQLite can hand out a connection even when opening fails, so it is closed here too.
        // load() may have stopped halfway, hence the clearing of the rows it had already stored.
        close();
        committed.clear();
        return false;
    }
    status = readOnly ? OpenStatus::ReadOnly : OpenStatus::Opened;
    return true;
}

bool KeyValueStore::Impl::configure() {
    // A rollback journal keeps the store one file at rest; synchronous=FULL makes every
    // committed flush survive a power cut as well as a killed process.
    int rc = exec("PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=FULL");
    // The table and the marks are committed together, so an interrupted first run cannot leave a
    // table without its marks.
    if (rc == SQLITE_OK) rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        rc = exec(
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
            "value)");
    }
    // Marks the file as this game's store in this format (files from before the marker
    // have the same table and get it now).
    const std::string mark = "PRAGMA application_id=" + std::to_string(store_file::kApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(store_file::kFormatVersion);
    if (rc == SQLITE_OK) rc = exec(mark.c_str());
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    // SQLite ends the transaction by itself on some errors. Autocommit is off only while one is
    // still open, so ROLLBACK runs just when there is something to undo.
    if (rc != SQLITE_OK && db && !sqlite3_get_autocommit(db)) exec("ROLLBACK");
    // The statements are prepared last, since preparing them fails unless the `kv` table exists.
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?, ?, ?)",
                                -1, &upsert, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?", -1, &erase, nullptr);
    return rc == SQLITE_OK;
}

bool KeyValueStore::Impl::load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            committed[columnText(select, 0)] = StoredValue::fromRow(select);
        // SQLITE_DONE is the normal end of the rows; any other code that ends the loop is a read
        // error, and the rows gathered so far are incomplete.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Also reached when preparing failed: `select` is then null, which sqlite3_finalize() ignores.
    sqlite3_finalize(select);
    // A newer format may have moved its values: it then reads as empty, and is still
    // never written.
    if (rc != SQLITE_OK && readOnly) {
        engine::log("KeyValueStore: cannot read the values of %s: %s", path.c_str(), error());
        committed.clear();
        return true;
    }
    return rc == SQLITE_OK;
}

// Statements go before the connection, because sqlite3_close_v2() keeps a connection alive while
// statements remain. Resetting the pointers makes a second call harmless and lets open() run
// again. The maps are left alone: flush() relies on them after closing a broken file.
void KeyValueStore::Impl::close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    upsert = nullptr;
    erase = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

// Writes `pending` as one transaction and returns the first failing SQLite code, or SQLITE_OK. It
// leaves `pending` unchanged, so flush() can call it again on another file. Needs an open,
// writable connection.
int KeyValueStore::Impl::writePending() {
    int rc = exec("BEGIN IMMEDIATE");
    for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
        const auto& [key, value] = *it;
        // A removed key has no value and runs the DELETE; both statements take the key as their
        // first parameter.
        sqlite3_stmt* stmt = value ? upsert : erase;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) value->bind(stmt);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // A stepped statement must be reset before it can be bound again for the next key. This
        // runs after a failed step too, so the statement is ready for a later flush.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        engine::log("KeyValueStore: cannot save %zu changes to %s: %s", pending.size(),
                    path.c_str(), error());
        if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
    }
    return rc;
}

// Returns true at once when nothing is pending, even without an open file. Otherwise it opens the
// file if needed, writes, and repairs a corrupt file once before giving up. Each failure leaves
// the changes in `pending`.
bool KeyValueStore::Impl::flush() {
    if (pending.empty()) return true;
    if (!db && !open()) {
        engine::log("KeyValueStore: keeping %zu unsaved changes for the next flush",
                    pending.size());
        return false;
    }
    if (readOnly) {
        engine::log(
            "KeyValueStore: %s belongs to a newer version of the game; %zu changes are "
            "not saved",
            path.c_str(), pending.size());
        return false;
    }
    int rc = writePending();
    if (isCorruption(rc)) {
        // The file broke under us. Everything it held is still in memory: set it aside and
        // write the whole store into the copy put back, or a fresh file.
        for (auto& [key, value] : committed) pending.try_emplace(key, std::move(value));
        // The merge above keeps existing pending entries: with coins 5 committed and 7 pending, 7
        // stays, and a pending removal stays a removal. The committed values have been moved out,
        // and open() loads the map again from the new file.
        committed.clear();
        const std::string reason = error();
        close();
        if (!setAside(reason) || !open()) return false;
        // The copy put back may come from a newer format. The whole store then stays in `pending`,
        // unwritten.
        if (readOnly) return false;
        rc = writePending();
    }
    if (rc != SQLITE_OK) return false;
    // Runs only after the commit, so `committed` never holds a change the file lacks. The entries
    // stay in `pending` with their values moved out until keepPendingEntries() takes them.
    for (auto& [key, value] : pending) {
        if (value) {
            committed[key] = std::move(*value);
        } else {
            committed.erase(key);
        }
    }
    keepPendingEntries();
    store_file::saveLastGoodCopy(db, copyNames);
    return true;
}

// Empties `pending` by moving its map nodes, keys included, to the spare list without freeing
// them. With no spares yet, 40 flushed entries leave 32 spares and 8 freed nodes.
void KeyValueStore::Impl::keepPendingEntries() {
    while (!pending.empty()) {
        if (spareEntries.size() == kSpareEntries) {
            pending.clear();
            return;
        }
        spareEntries.push_back(pending.extract(pending.begin()));
    }
}

// A pending removal hides the committed value and gives null, as does an unknown key. The pointer
// leads into one of the maps, so use it before the next set() or flush().
const StoredValue* KeyValueStore::Impl::lookup(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end())
        return it->second ? &*it->second : nullptr;
    auto it = committed.find(key);
    return it != committed.end() ? &it->second : nullptr;
}

void KeyValueStore::Impl::warnUnreadable(const std::string& key, const StoredValue& found,
                                         const char* wanted) {
    // insert() reports false for a key already noted, which limits the log to one line until set()
    // clears the note.
    if (!unreadable.insert(key).second) return;
    engine::log(
        "KeyValueStore: \"%s\" holds %s, which is not a %s; reading the default and "
        "leaving the stored value as it is",
        key.c_str(), found.describe().c_str(), wanted);
}

// Buffers one change; nullopt means removal. Nothing reaches the file before a flush.
void KeyValueStore::Impl::set(std::string_view key, std::optional<StoredValue> value) {
    if (auto found = unreadable.find(key); found != unreadable.end()) {
        unreadable.erase(found);
        // The old value must be looked up before the change below hides it.
        if (const StoredValue* old = lookup(key)) {
            engine::log("KeyValueStore: \"%.*s\" is written over; it held %s",
                        static_cast<int>(key.size()), key.data(), old->describe().c_str());
        }
    }
    // A second write to the same key replaces the first, so a flush writes just the latest value.
    if (auto it = pending.find(key); it != pending.end()) {
        it->second = std::move(value);
    } else if (!spareEntries.empty()) {
        // Reuses a node from an earlier flush. Assigning to its key keeps the string's buffer, and
        // the key has to be set before the insertion because the map orders nodes by it.
        auto entry = std::move(spareEntries.back());
        spareEntries.pop_back();
        entry.key() = key;
        entry.mapped() = std::move(value);
        pending.insert(std::move(entry));
    } else {
        // A 10-character key still gets room for 48, so its node can later take a 30-character key
        // without allocating. Moving the string hands that buffer to the map.
        std::string roomy;
        roomy.reserve(std::max(key.size(), kKeyRoom));
        roomy = key;
        pending.emplace(std::move(roomy), std::move(value));
    }
}

namespace {
std::unique_ptr<KeyValueStore>& sharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

// The writable path is read only when the store is created, so a later change of path takes effect
// after resetShared().
KeyValueStore& KeyValueStore::shared() {
    auto& store = sharedSlot();
    if (!store) {
        store = std::make_unique<KeyValueStore>(FileUtils::shared().getWritablePath() +
                                                "UserDefault.sqlite");
    }
    return *store;
}

// References obtained from shared() earlier are invalid after this.
void KeyValueStore::resetShared() {
    sharedSlot().reset();
}

// The result of open() is not needed: without a file the object works in memory, and openStatus()
// tells the caller.
KeyValueStore::KeyValueStore(const std::string& filePath)
    : m_impl(std::make_unique<Impl>(filePath)), m_path(filePath) {
    m_impl->open();
}

KeyValueStore::~KeyValueStore() {
    if (!m_impl->pending.empty()) {
        engine::log("KeyValueStore: closing %s with %zu unflushed changes; they are dropped",
                    m_path.c_str(), m_impl->pending.size());
    }
}

// Can change after construction, since a flush may open or restore the file.
KeyValueStore::OpenStatus KeyValueStore::openStatus() const {
    return m_impl->status;
}

// Stays 0 until a copy has been restored.
std::time_t KeyValueStore::restoredCopyTime() const {
    return m_impl->restoredTime;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool fallback) {
    const StoredValue* value = m_impl->lookup(key);
    if (!value) return fallback;
    if (auto flag = value->asFlag()) return *flag;
    m_impl->warnUnreadable(key, *value, "bool");
    return fallback;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int fallback) {
    const StoredValue* value = m_impl->lookup(key);
    if (!value) return fallback;
    if (auto number = value->asInt()) return *number;
    m_impl->warnUnreadable(key, *value, "int");
    return fallback;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& fallback) {
    const StoredValue* value = m_impl->lookup(key);
    if (!value) return fallback;
    if (auto text = value->asText()) return *text;
    m_impl->warnUnreadable(key, *value, "string");
    return fallback;
}

// True for any stored value, even one the typed getters cannot convert and answer with their
// fallback.
bool KeyValueStore::hasKey(const std::string& key) {
    return m_impl->lookup(key) != nullptr;
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    m_impl->set(key, StoredValue::flag(value));
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    m_impl->set(key, StoredValue::integer(value));
}

void KeyValueStore::setStringForKey(std::string_view key, const std::string& value) {
    m_impl->set(key, StoredValue::text(value));
}

// The removal is queued even if the key was never stored; its DELETE then matches no row.
void KeyValueStore::removeKey(std::string_view key) {
    m_impl->set(key, std::nullopt);
}

bool KeyValueStore::flush() {
    if (m_impl->batchDepth > 0) return true;
    return m_impl->flush();
}

// The batch keeps a plain pointer, so it must end before the store is destroyed.
KeyValueStore::Batch::Batch(KeyValueStore& store) : m_store(&store) {
    ++m_store->m_impl->batchDepth;
}

KeyValueStore::Batch::~Batch() {
    commit();
}

// Clearing `m_store` first makes a second call, or the destructor after an explicit commit, do
// nothing. With two nested batches the depth goes from 2 to 1 and returns true, then from 1 to 0
// and flushes; the depth has to drop first or flush() would hold back this write too.
bool KeyValueStore::Batch::commit() {
    if (!m_store) return true;
    KeyValueStore& store = *m_store;
    m_store = nullptr;
    if (--store.m_impl->batchDepth > 0) return true;
    return store.flush();
}

}  // namespace engine
