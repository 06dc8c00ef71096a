// libFuzzer entry point for picture decoding (PNG and JPEG): any bytes must decode or be
// refused with a reason, without a crash, a sanitizer report, a hang or a huge
// allocation, and a decoded picture must have exactly the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Image.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Image image;
    std::string error;
    if (!image.decode(bytes, &error)) {
        if (error.empty() || !image.empty()) __builtin_trap();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > 8192 || image.height > 8192)
        __builtin_trap();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        __builtin_trap();
    return 0;
}
