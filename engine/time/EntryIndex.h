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
    // Takes back an entry that is no longer indexed nor used.
    void giveBack(Entry* e) { m_spareEntries.push_back(e); }
    // Makes room ahead of play for `targets` indexed at once: the index's buckets and lines
    // and as many spare entries, each handed to `prepare` to size what it holds.
    template <class Prepare>
    void reserve(std::size_t targets, Prepare prepare) {
        m_index.reserve(targets);
        m_spareEntries.reserve(targets);
        m_spareNodes.reserve(targets);
        while (m_spareEntries.size() < targets) {
            auto* e = new Entry();
            prepare(*e);
            m_spareEntries.push_back(e);
        }
        // A line is made by indexing and dropping a key. Any distinct keys serve, and no
        // target lives at a spare entry's address.
        for (std::size_t i = 0; m_spareNodes.size() + m_index.size() < targets; ++i) {
            auto* key = reinterpret_cast<Target*>(m_spareEntries[i]);
            m_spareNodes.push_back(m_index.extract(m_index.emplace(key, nullptr).first));
        }
    }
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
