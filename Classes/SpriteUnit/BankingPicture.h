#pragma once

#include <array>
#include <string>

// How a unit's model name maps to the pictures it banks with. A model "plane_01.png"
// banks with "plane_01_30.png", "plane_01_60.png", "plane_01_120.png" and
// "plane_01_150.png"; an armature model banks with the movements of the same names
// without the extension.

// The four banking suffixes, from travelling right to travelling left.
inline constexpr std::array<const char*, 4> kBankSuffixes = {"_30", "_60", "_120", "_150"};

// The suffix for travelling in the direction `degrees` (any angle; 90 is straight up),
// or null near straight up or down, where the model itself shows. The choice is made on
// the cosine of the direction: 30 below 30°, 60 up to 60°, 120 from 120° and 150 from
// 150° (and the mirror images below the horizon); the boundaries 60° and 120° belong to
// the 60 and 120 pictures.
const char* bankSuffix(float degrees);

// The pictures `model` banks with: [0] the model itself, then "<stem><suffix>.png" for
// each of kBankSuffixes. Made once per model name and kept: every unit of a model that
// moves looks them up, and building the names allocates.
const std::array<std::string, kBankSuffixes.size() + 1>& bankPictureNames(const std::string& model);

// `file` without its extension ("spine/boss.ExportJson" → "spine/boss"); unchanged
// when it has none.
std::string stemOf(const std::string& file);
