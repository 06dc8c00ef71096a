#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

// The per-target bookkeeping of the scheduler and the action manager: entries looked up
// by target, made when a target first needs one and dropped when it is done. Targets
// come and go every frame in a battle (pooled effects re-added, nodes leaving), so both
// the entries and the index's nodes are kept when dropped and handed out again: once the
// busiest moment has been seen, adding and dropping allocate nothing.
//
// `reserve` makes the room for a busy scene up front, so that even its first busy moment
// finds the entries and index lines ready.
//
// `Entry` is default-constructible; an entry handed out again is the caller's to reset.
template <class Target, class Entry>
class EntryIndex {
public:
    EntryIndex() = default;
    EntryIndex(const EntryIndex&) = delete;
    EntryIndex& operator=(const EntryIndex&) = delete;
    ~EntryIndex() {
        for (Entry* e : m_spareEntries) delete e;
    }

    Entry* find(Target* target) const {
        auto it = m_index.find(target);
        return it == m_index.end() ? nullptr : it->second;
    }
    // An entry from the spares (as it was left) or a new one; not indexed yet.
    Entry* obtain() {
        if (m_spareEntries.empty()) return new Entry();
        Entry* e = m_spareEntries.back();
        m_spareEntries.pop_back();
        return e;
    }
    // Keeps `count` entries and index lines spare, and the index sized for as many targets.
    void reserve(std::size_t count) {
        m_index.reserve(count);
        m_spareEntries.reserve(count);
        m_spareNodes.reserve(count);
        while (m_spareEntries.size() < count) m_spareEntries.push_back(new Entry());
        // An index line is only made by indexing something: a stand-in key, taken out at once.
        while (m_spareNodes.size() < count && !m_index.contains(nullptr)) {
            m_index.emplace(nullptr, nullptr);
            m_spareNodes.push_back(m_index.extract(nullptr));
        }
    }
    // Takes back an entry that is no longer indexed nor used.
    void giveBack(Entry* e) { m_spareEntries.push_back(e); }
    // Indexes `e` under `target`, replacing what was there.
    void insert(Target* target, Entry* e) {
        auto it = m_index.find(target);
        if (it != m_index.end()) {
            it->second = e;
        } else if (m_spareNodes.empty()) {
            m_index.emplace(target, e);
        } else {
            auto node = std::move(m_spareNodes.back());
            m_spareNodes.pop_back();
            node.key() = target;
            node.mapped() = e;
            m_index.insert(std::move(node));
        }
    }
    auto begin() const { return m_index.begin(); }
    auto end() const { return m_index.end(); }
    // Drops the index's line for `target` (the entry itself stays with the caller).
    void erase(Target* target) {
        auto it = m_index.find(target);
        if (it != m_index.end()) m_spareNodes.push_back(m_index.extract(it));
    }

private:
    using Map = std::unordered_map<Target*, Entry*>;
    Map m_index;
    std::vector<typename Map::node_type> m_spareNodes;
    std::vector<Entry*> m_spareEntries;
};

}  // namespace engine
