/*
 * Loads whole pictures by running an ImageStream to its end, and writes PNG files through libpng's
 * simplified API. decode and loadFile differ only in how they open the stream; both finish in
 * readWhole, which on failure clears the image and passes on the stream's error.
 */
#include "engine/platform/Image.h"

#include <png.h>

#include <cstring>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageStream.h"

namespace engine {

namespace {
bool readWhole(ImageStream& stream, bool opened, Image& image, std::string* error) {
    if (opened && stream.readAll(image)) return true;
    image = Image();
    if (error) *error = stream.error();
    return false;
}
}  // namespace

bool Image::decode(const std::string& data, std::string* error) {
    ImageStream stream;
    return readWhole(stream, stream.openMemory(data), *this, error);
}

bool Image::loadFile(const std::string& name, std::string* error) {
    ImageStream stream;
    const std::string path = FileUtils::shared().fullPathForFilename(name);
    return readWhole(stream, stream.openFile(path), *this, error);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    // The first 0 says the samples are already 8-bit; the second, a row stride of 0, means rows
    // are packed without gaps.
    return png_image_write_to_file(&img, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace engine
