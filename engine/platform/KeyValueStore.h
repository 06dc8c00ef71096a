#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The persistent key-value store of player progress, kept in an SQLite file.
//
// Writes are buffered in memory and committed by `flush()` in one transaction, so a
// process killed at any moment leaves the file as it was before or after the last
// flush, never in between. Reads see unflushed writes; writes never flushed are dropped
// (and logged) when the store is closed.
//
// A file that is not a readable store (corrupt, or some other file) is renamed to
// "<file>.corrupt-<n>" and a fresh store is started, with a log line naming both files.
// A file that cannot be opened at all (missing folder, no permission) leaves the store
// working in memory; each `flush()` tries to open it again. Use from one thread.
class KeyValueStore {
public:
    // The store used by the game: "<writable path>/UserDefault.sqlite".
    static KeyValueStore& shared();
    // Closes the shared store (flushing nothing) so the next `shared()` reopens it, for
    // example after the writable path changed.
    static void resetShared();

    explicit KeyValueStore(const std::string& filePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Typed reads return `fallback` when the key is absent or holds another type
    // (a wrong type is logged once per key).
    bool getBoolForKey(const std::string& key, bool fallback = false);
    int getIntegerForKey(const std::string& key, int fallback = 0);
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void removeKey(const std::string& key);

    // Commits every pending write in one transaction. Returns false (and logs) when the
    // file cannot be written; the pending writes are kept for the next flush. Inside a
    // `Batch` it only leaves the writes for the batch's commit and returns true.
    bool flush();

    // Holds back every flush of the store while it lives and then commits all their
    // writes in one transaction, so that saves made by separate operations (for example
    // the coins, score, gates and tasks of one battle) reach the file together or not at
    // all. Batches nest; only the outermost one writes. Destroying a batch commits it.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch now; returns what the flush returned (true for an inner batch).
        bool commit();

    private:
        KeyValueStore* m_store;
    };

    const std::string& filePath() const { return m_path; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
};

}  // namespace engine
