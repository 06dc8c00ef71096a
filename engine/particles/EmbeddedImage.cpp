/*
 * Turns base64 text into a decoded picture in stages: text to bytes, inflation when the bytes open
 * with a gzip or zlib header, then PNG decoding by Image. EmbeddedImage::decode drives the stages
 * and words each error, while the two helpers report failure only through their return value. The
 * form of the data is judged from its leading bytes, so nothing has to declare it.
 */
#include "engine/particles/EmbeddedImage.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// A particle picture is small; anything that inflates past this is broken or hostile.
constexpr std::size_t kMaxInflated = 32u << 20;

int base64Digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool startsWith(const std::string& data, std::initializer_list<unsigned char> sig) {
    if (data.size() < sig.size()) return false;
    std::size_t i = 0;
    for (unsigned char c : sig) {
        // Compared as unsigned: where char is signed, a byte such as 0x89 would read as negative
        // and never match.
        if (static_cast<unsigned char>(data[i++]) != c) return false;
    }
    return true;
}
// A zlib stream opens with a deflate method byte (low nibble 8, 0x78 for the usual
// window) and a check byte that makes the pair a multiple of 31. A PNG or TIFF never
// does.
bool isZlibHeader(const std::string& data) {
    if (data.size() < 2) return false;
    const auto cmf = static_cast<unsigned char>(data[0]);
    const auto flg = static_cast<unsigned char>(data[1]);
    // Example: 0x78 0x9C has low nibble 8 and window nibble 7, and 0x789C is 30876 = 31 * 996.
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}
}  // namespace

bool EmbeddedImage::base64Decode(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int d = base64Digit(c);
        if (d < 0 || padding) return false;
        // Only the low `bits` bits of `acc` are still pending; older ones shift out of the top.
        // Example: "TW" gives digits 19 and 22, so acc is 1238 with 12 bits; shifting right by 4
        // emits 77 ('M') and leaves 4 bits waiting.
        acc = (acc << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // A single leftover digit cannot encode a byte.
    return bits < 6;
}

bool EmbeddedImage::decompress(const std::string& data, std::string& out, std::size_t limit) {
    out.clear();
    z_stream zs;
    // Zeroed allocator fields make zlib use its own default allocators.
    std::memset(&zs, 0, sizeof zs);
    // 32 added to the window bits: zlib reads either header.
    if (inflateInit2(&zs, 32 + MAX_WBITS) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    char buffer[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        // Checked after each block, so `out` passes the limit by at most one buffer before it is
        // dropped.
        if (out.size() > limit) {
            rc = Z_DATA_ERROR;
            break;
        }
        // A full buffer may hide more pending output, so only spare room with no input left proves
        // the data was cut short.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

bool EmbeddedImage::decode(const std::string& base64Text, Image& out, std::string& error) {
    out = Image{};
    std::string bytes;
    if (!base64Decode(base64Text, bytes)) {
        error = "embedded image is not valid base64";
        return false;
    }
    const bool gzip = startsWith(bytes, {0x1F, 0x8B});
    // Bytes with neither header go on unchanged as an uncompressed picture.
    if (gzip || isZlibHeader(bytes)) {
        std::string inflated;
        if (!decompress(bytes, inflated, kMaxInflated)) {
            error = std::string("embedded image is not valid ") + (gzip ? "gzip" : "zlib") +
                    " data (or inflates past " + std::to_string(kMaxInflated >> 20) + " MiB)";
            return false;
        }
        bytes.swap(inflated);
    }
    if (!startsWith(bytes, {0x89, 0x50, 0x4E, 0x47})) {
        if (startsWith(bytes, {0x49, 0x49, 0x2A, 0x00}) ||
            startsWith(bytes, {0x4D, 0x4D, 0x00, 0x2A})) {
            error = "embedded image is a TIFF; only PNG is decoded";
        } else {
            error = "embedded image is not a PNG";
        }
        return false;
    }
    std::string reason;
    if (!out.decode(bytes, &reason)) {
        error = "embedded PNG cannot be decoded: " + reason;
        return false;
    }
    return true;
}

}  // namespace engine
