#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store of player progress, kept in an SQLite file.
//
// Writes are buffered in memory and committed by `flush()` in one transaction, so a
// process killed at any moment leaves the file as it was before or after the last
// flush, never in between. Reads see unflushed writes; writes never flushed are dropped
// (and logged) when the store is closed.
//
// After every successful flush a checked copy of the whole file is written beside it
// ("<file>.last-good", replaced atomically). The store is small and flushed only when
// progress changes, so copying all of it each time costs little and the copy is never
// behind the file. On open, a file that is not a sound store of this game (damaged,
// truncated, empty, failing SQLite's integrity check, another program's database) is
// renamed to "<file>.corrupt-<n>" (the newest three are kept) and the last good copy is
// put back; only when there is none that reads does a fresh store start. `openStatus()`
// tells which happened, so the game can tell the player. A file written by a newer
// version of the game is opened read-only: it is read, never overwritten. A file that
// cannot be opened at all (missing folder, no permission) leaves the store working in
// memory; each `flush()` tries to open it again. Use from one thread.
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

    // How the file was found when the store opened it.
    enum class OpenStatus {
        Opened,        // a sound store, or none yet
        Restored,      // damaged: set aside and replaced by the last good copy
        StartedFresh,  // damaged and no usable copy: set aside, an empty store started
        ReadOnly,      // written by a newer version: read, but changes are not saved
        InMemory       // cannot be opened: changes stay in memory
    };
    OpenStatus openStatus() const;
    // When the restored copy was made (for `Restored`), seconds since the epoch.
    std::time_t restoredCopyTime() const;

    // Typed reads convert what the file holds when that loses nothing (a whole number
    // that fits for an int, decimal text for a number, 0 or 1 for a flag, a number for
    // text). Otherwise they return `fallback`, log the value once per key and leave it
    // in the file until the game writes that key.
    bool getBoolForKey(const std::string& key, bool fallback = false);
    int getIntegerForKey(const std::string& key, int fallback = 0);
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    bool hasKey(const std::string& key);

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setStringForKey(std::string_view key, const std::string& value);
    void removeKey(std::string_view key);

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
