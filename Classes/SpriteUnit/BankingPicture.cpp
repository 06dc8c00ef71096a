/*
 * Chooses a banking suffix from a direction of travel and builds a model's picture names, made on
 * first request and then looked up. Both parts index kBankSuffixes, so its order ties the cosine
 * tests to the slots of the name table.
 */
#include "Classes/SpriteUnit/BankingPicture.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

const char* bankSuffix(float degrees) {
    double c = std::cos(static_cast<double>(degrees) * (std::numbers::pi / 180.0));
    // 120°, whose cosine comes out a hair above -0.5, must count as 120 too.
    c = std::round(c * 1e9) / 1e9;
    // The cosine ignores up and down: 45° and -45° both give 0.707 and so "_60". The middle range
    // is open, so 120°, rounded to exactly -0.5, gets "_120".
    if (c >= 0.8660254) return kBankSuffixes[0];
    if (c <= -0.8660254) return kBankSuffixes[3];
    if (c > -0.5 && c < 0.5) return nullptr;
    return c > 0 ? kBankSuffixes[1] : kBankSuffixes[2];
}

std::string stemOf(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

const std::array<std::string, kBankSuffixes.size() + 1>& bankPictureNames(
    const std::string& model) {
    using Names = std::array<std::string, kBankSuffixes.size() + 1>;
    // Node-based: the references handed out stay valid as models are added.
    static std::unordered_map<std::string, Names> known;
    if (auto it = known.find(model); it != known.end()) return it->second;
    Names names;
    names[0] = model;
    const std::string stem = stemOf(model);
    for (std::size_t i = 0; i < kBankSuffixes.size(); ++i) {
        names[i + 1] = stem + kBankSuffixes[i] + ".png";
    }
    return known.emplace(model, std::move(names)).first->second;
}
