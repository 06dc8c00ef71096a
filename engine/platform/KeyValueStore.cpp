#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

enum class Type { Bool, Int, String, Broken };

struct Value {
    Type type = Type::Broken;
    long long number = 0;
    std::string text;
    // What the file says the type is; shown when a broken row is read.
    std::string typeName;
};

const char* typeName(Type type) {
    switch (type) {
        case Type::Bool:
            return "bool";
        case Type::Int:
            return "int";
        case Type::String:
            return "string";
        case Type::Broken:
            break;
    }
    return "broken value";
}

enum class OpenResult { Ok, Corrupt, Failed };

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

Value readRow(sqlite3_stmt* stmt) {
    Value value;
    value.typeName = columnText(stmt, 1);
    int storage = sqlite3_column_type(stmt, 2);
    if ((value.typeName == "bool" || value.typeName == "int") && storage == SQLITE_INTEGER) {
        value.type = value.typeName == "bool" ? Type::Bool : Type::Int;
        value.number = sqlite3_column_int64(stmt, 2);
    } else if (value.typeName == "string" && storage == SQLITE_TEXT) {
        value.type = Type::String;
        value.text = columnText(stmt, 2);
    }
    return value;
}

}  // namespace

struct KeyValueStore::Impl {
    explicit Impl(std::string filePath) : path(std::move(filePath)) {}
    ~Impl() { close(); }

    bool open();
    OpenResult tryOpen();
    OpenResult load();
    bool moveAside();
    void close();
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    const char* error() const { return db ? sqlite3_errmsg(db) : "not open"; }

    bool flush();
    int writePending();

    const Value* lookup(const std::string& key) const;
    void warnType(const std::string& key, const Value& found, Type wanted);

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::map<std::string, Value> committed;
    // nullopt marks a key removed since the last flush.
    std::map<std::string, std::optional<Value>> pending;
    std::set<std::string> warned;
    // Open `Batch`es; flushes wait while there are any.
    int batchDepth = 0;
};

bool KeyValueStore::Impl::open() {
    if (path.empty()) {
        engine::log("KeyValueStore: no file name given; changes stay in memory");
        return false;
    }
    OpenResult result = tryOpen();
    if (result == OpenResult::Corrupt) {
        close();
        if (!moveAside()) return false;
        result = tryOpen();
    }
    if (result != OpenResult::Ok) {
        close();
        return false;
    }
    return true;
}

OpenResult KeyValueStore::Impl::tryOpen() {
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        engine::log("KeyValueStore: cannot open %s: %s; changes stay in memory", path.c_str(),
                    error());
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A rollback journal keeps the store one file at rest; synchronous=FULL makes every
    // committed flush survive a power cut as well as a killed process.
    rc = exec("PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        engine::log("KeyValueStore: cannot use %s: %s", path.c_str(), error());
        return isCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    return load();
}

OpenResult KeyValueStore::Impl::load() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) verdict = columnText(check, 0);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        engine::log("KeyValueStore: %s failed its integrity check: %s", path.c_str(),
                    verdict.empty() ? error() : verdict.c_str());
        return (verdict.empty() && !isCorruption(rc)) ? OpenResult::Failed : OpenResult::Corrupt;
    }
    rc = exec(
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
        "value)");
    sqlite3_stmt* select = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            committed[columnText(select, 0)] = readRow(select);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?, ?, ?)",
                                -1, &upsert, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?", -1, &erase, nullptr);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    engine::log("KeyValueStore: cannot read %s: %s", path.c_str(), error());
    committed.clear();
    // SQLITE_ERROR here means a database with a table "kv" of another shape: some other
    // program's file, which is set aside like a corrupt one rather than overwritten.
    return (isCorruption(rc) || (rc & 0xff) == SQLITE_ERROR) ? OpenResult::Corrupt
                                                             : OpenResult::Failed;
}

bool KeyValueStore::Impl::moveAside() {
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-journal", ec)) break;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        engine::log(
            "KeyValueStore: %s is corrupt and cannot be moved aside; leaving it untouched, "
            "changes stay in memory",
            path.c_str());
        return false;
    }
    // A leftover journal belongs to the old file and must not be replayed into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string sibling = path + suffix;
        if (fs::exists(sibling, ec)) std::rename(sibling.c_str(), (aside + suffix).c_str());
    }
    engine::log("KeyValueStore: %s is corrupt; kept it as %s and started an empty store",
                path.c_str(), aside.c_str());
    return true;
}

void KeyValueStore::Impl::close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    upsert = nullptr;
    erase = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

int KeyValueStore::Impl::writePending() {
    int rc = exec("BEGIN IMMEDIATE");
    for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* stmt = value ? upsert : erase;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_text(stmt, 2, typeName(value->type), -1, SQLITE_STATIC);
            if (value->type == Type::String) {
                sqlite3_bind_text(stmt, 3, value->text.data(), static_cast<int>(value->text.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, 3, value->number);
            }
        }
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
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

bool KeyValueStore::Impl::flush() {
    if (pending.empty()) return true;
    if (!db && !open()) {
        engine::log("KeyValueStore: keeping %zu unsaved changes for the next flush",
                    pending.size());
        return false;
    }
    int rc = writePending();
    if (isCorruption(rc)) {
        // The file broke under us. Everything it held is still in memory: set it aside and
        // write the whole store into a fresh file.
        for (auto& [key, value] : committed) pending.try_emplace(key, std::move(value));
        committed.clear();
        close();
        if (!moveAside() || !open()) return false;
        rc = writePending();
    }
    if (rc != SQLITE_OK) return false;
    for (auto& [key, value] : pending) {
        if (value) {
            committed[key] = std::move(*value);
        } else {
            committed.erase(key);
        }
    }
    pending.clear();
    return true;
}

const Value* KeyValueStore::Impl::lookup(const std::string& key) const {
    if (auto it = pending.find(key); it != pending.end())
        return it->second ? &*it->second : nullptr;
    auto it = committed.find(key);
    return it != committed.end() ? &it->second : nullptr;
}

void KeyValueStore::Impl::warnType(const std::string& key, const Value& found, Type wanted) {
    if (!warned.insert(key).second) return;
    std::string foundName = found.type == Type::Broken
                                ? "broken value (type \"" + found.typeName + "\")"
                                : typeName(found.type);
    engine::log("KeyValueStore: \"%s\" holds a %s, not a %s; reading the default", key.c_str(),
                foundName.c_str(), typeName(wanted));
}

namespace {
std::unique_ptr<KeyValueStore>& sharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::shared() {
    auto& store = sharedSlot();
    if (!store) {
        store = std::make_unique<KeyValueStore>(FileUtils::shared().getWritablePath() +
                                                "UserDefault.sqlite");
    }
    return *store;
}

void KeyValueStore::resetShared() {
    sharedSlot().reset();
}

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

bool KeyValueStore::getBoolForKey(const std::string& key, bool fallback) {
    const Value* value = m_impl->lookup(key);
    if (!value) return fallback;
    if (value->type != Type::Bool) {
        m_impl->warnType(key, *value, Type::Bool);
        return fallback;
    }
    return value->number != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int fallback) {
    const Value* value = m_impl->lookup(key);
    if (!value) return fallback;
    if (value->type != Type::Int || value->number < INT_MIN || value->number > INT_MAX) {
        m_impl->warnType(key, *value, Type::Int);
        return fallback;
    }
    return static_cast<int>(value->number);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& fallback) {
    const Value* value = m_impl->lookup(key);
    if (!value) return fallback;
    if (value->type != Type::String) {
        m_impl->warnType(key, *value, Type::String);
        return fallback;
    }
    return value->text;
}

bool KeyValueStore::hasKey(const std::string& key) {
    return m_impl->lookup(key) != nullptr;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    m_impl->pending[key] = Value{Type::Bool, value ? 1 : 0, {}, {}};
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    m_impl->pending[key] = Value{Type::Int, value, {}, {}};
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    m_impl->pending[key] = Value{Type::String, 0, value, {}};
}

void KeyValueStore::removeKey(const std::string& key) {
    m_impl->pending[key] = std::nullopt;
}

bool KeyValueStore::flush() {
    if (m_impl->batchDepth > 0) return true;
    return m_impl->flush();
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : m_store(&store) {
    ++m_store->m_impl->batchDepth;
}

KeyValueStore::Batch::~Batch() {
    commit();
}

bool KeyValueStore::Batch::commit() {
    if (!m_store) return true;
    KeyValueStore& store = *m_store;
    m_store = nullptr;
    if (--store.m_impl->batchDepth > 0) return true;
    return store.flush();
}

}  // namespace engine
