#pragma once

#include <string>

namespace engine::testing {

// Small picture files written into a fresh temporary directory; each returns the file's
// full path.
//
// A w × h PNG whose pixel (x, y) is (x·40, y·40, 100, 255).
std::string writeTestPng(const std::string& name, int w, int h);
// A w × h baseline JPEG of the flat colour (200, 40, 90), written with libjpeg.
std::string writeTestJpeg(const std::string& name, int w, int h);

}  // namespace engine::testing
