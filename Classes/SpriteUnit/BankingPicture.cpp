/*
 * Chooses the banking suffix for a flight direction from its cosine, and strips extensions from
 * file names.
 */
#include "Classes/SpriteUnit/BankingPicture.h"

#include <cmath>
#include <numbers>

const char* bankSuffix(float degrees) {
    double c = std::cos(static_cast<double>(degrees) * (std::numbers::pi / 180.0));
    // 120°, whose cosine comes out a hair above -0.5, must count as 120 too.
    c = std::round(c * 1e9) / 1e9;
    // 30° rounds to 0.866025404 and so still gets "_30"; 225° gives about -0.707 and falls through
    // to "_120".
    if (c >= 0.8660254) return kBankSuffixes[0];
    if (c <= -0.8660254) return kBankSuffixes[3];
    if (c > -0.5 && c < 0.5) return nullptr;
    return c > 0 ? kBankSuffixes[1] : kBankSuffixes[2];
}

std::string stemOf(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
