#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace host {

// The 64-bit FNV-1a hash of the bytes fed to it, in order: cheap, and stable across
// builds and runs, which is all a replay's hashes need.
class Fnv1a {
public:
    void addBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    // The value's bytes as they lie in memory.
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        addBytes(bytes, sizeof(T));
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

}  // namespace host
