#pragma once

#include <map>
#include <ostream>
#include <string>

class ContentReport;

// Holds the battle backgrounds and the bullets drawn over them to the game's colour rules:
// every bullet picture must stand out from every background set ("bg/bg_%d_0.jpg" and
// "_1", with their front layers over them), and no background may show spots in the
// enemy-fire colours, which a player takes for enemy bullets.
//
// Contrast is measured by placing the bullet, blended as the game draws it, at places all
// over both tiles of a set: at each place the colour difference (CIE ΔE, L*a*b*) between
// the bullet's area as drawn and the same area bare. A bullet passes a set when it stands
// out at least kLeastContrast even at the worst twentieth of the places.
class BulletContrastCheck {
public:
    static constexpr int kSets = 6;
    static constexpr double kLeastContrast = 40.0;

    explicit BulletContrastCheck(ContentReport& report) : m_report(report) {}

    // `pictures`: each bullet picture, and whether the game draws it additively.
    // Prints the table of measured contrasts to `out`.
    void check(const std::map<std::string, bool>& pictures, std::ostream& out);

private:
    ContentReport& m_report;
};
