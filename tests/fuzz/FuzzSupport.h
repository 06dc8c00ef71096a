#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Helpers shared by the fuzz targets.
namespace fuzz {

// Silences the engine log for the whole run: the readers log every complaint, and the
// fuzzer feeds them nothing but complaints.
void quietLog();

// A folder of this process's own below the temporary folder (ending in '/'), made once.
const std::string& scratchFolder();

// Writes `size` bytes to `name` in the scratch folder and returns the full path.
std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
