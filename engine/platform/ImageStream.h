#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

struct Image;

// Decodes a PNG or JPEG picture a band of rows at a time, top row first, into 8-bit RGBA
// with straight alpha (as Image holds it). Reading from a file holds neither the file's
// bytes nor the whole picture: a large sheet can go to GL band by band. PNGs of any
// colour type and depth are expanded to RGBA; an interlaced PNG, whose rows come in
// passes, is decoded whole at the first read and handed out band by band.
class ImageStream {
public:
    ImageStream();
    ~ImageStream();
    ImageStream(const ImageStream&) = delete;
    ImageStream& operator=(const ImageStream&) = delete;

    // Opens `path` (a full path) and reads the picture's header. False, with a reason in
    // error(), when the file cannot be read, is not a PNG or JPEG, or is too large.
    bool openFile(const std::string& path);
    // The same for a picture in memory; `data` must outlive the stream.
    bool openMemory(const std::string& data);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowsRead() const { return m_rowsRead; }
    const std::string& error() const { return m_error; }

    // Decodes the next `rows` rows (at most what is left) into `out`, which holds
    // rows × width × 4 bytes. False, with a reason in error(), on corrupt or truncated
    // data: the stream is then finished, rowsRead() counts the rows that were decoded
    // whole, and the rest of `out` is left as it was.
    bool readRows(std::uint8_t* out, int rows);
    // Decodes every row not read yet into `image` (the whole picture for a stream just
    // opened); false, leaving the image empty, on failure.
    bool readAll(Image& image);

    struct Decoder;  // the PNG or JPEG reader behind the stream

private:
    bool open(std::FILE* file, const std::string* data);

    std::FILE* m_file = nullptr;
    std::unique_ptr<Decoder> m_decoder;
    int m_width = 0;
    int m_height = 0;
    int m_rowsRead = 0;
    std::string m_error;
};

}  // namespace engine
