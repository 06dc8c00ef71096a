/*
 * Measures how far enemy bullet pictures stand out from the background sets, and flags backgrounds
 * that contain fire-like colours of their own. The tiles of each set are composited once, scanned
 * for such colours and kept in memory. Each bullet picture is then virtually drawn over them on a
 * grid of places, and the colour difference at each place goes into one list per set. A low value
 * from that list, rather than the average, goes into the printed table and is compared with the
 * limit.
 */
#include "tools/check-content/BulletContrastCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Format.h"
#include "engine/platform/Image.h"
#include "tools/check-content/ContentReport.h"

using engine::format;

namespace {

// Places are this far apart, in pixels of the background.
constexpr int kPlaceStep = 32;
// The worst places a bullet may lose against (one in twenty).
constexpr double kWorstShare = 0.05;
// Enemy fire is bright and saturated, from red through orange to pink and magenta. A
// background may show a few such pixels (compression noise), never a spot.
constexpr double kFireHueLow = 50;    // degrees: red to orange
// Hue is a circle, so the accepted range runs from 300 up through 360 and on from 0 to 50. That is
// why the test joins the two limits with "or".
constexpr double kFireHueHigh = 300;  // degrees: magenta to red
constexpr double kFireSaturation = 0.5;
constexpr double kFireValue = 0.55;
constexpr double kFirePixelShare = 1e-5;

using Rgb = std::array<double, 3>;

// A background tile as the player sees it: the back tile with its front layer over it.
struct Tile {
    int width = 0;
    int height = 0;
    // Row by row, width * height entries, each channel from 0 to 1.
    std::vector<Rgb> pixels;
};

double channel(std::uint8_t value) {
    return value / 255.0;
}

// Converts sRGB to CIE Lab, where distances roughly follow perceived difference. The divisors
// 0.9505 and 1.089 are the sums of their matrix rows, so white gives x = y = z = 1 and hence L =
// 100, a = b = 0.
Rgb lab(const Rgb& rgb) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089;
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE(const Rgb& a, const Rgb& b) {
    const Rgb la = lab(a), lb = lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

bool looksLikeFire(const Rgb& c) {
    const double high = std::max({c[0], c[1], c[2]});
    const double low = std::min({c[0], c[1], c[2]});
    // Greys have high == low and leave here, so the divisions by span below can't divide by zero.
    if (high < kFireValue || high - low < kFireSaturation * high) return false;
    const double span = high - low;
    double hue = 0;
    if (high == c[0]) {
        // Adding 6 before the modulo keeps the hue positive on the magenta side: (1, 0, 0.5) gives
        // -0.5 + 6 = 5.5, which is 330 degrees.
        hue = std::fmod((c[1] - c[2]) / span + 6, 6.0);
    } else if (high == c[1]) {
        hue = (c[2] - c[0]) / span + 2;
    } else {
        hue = (c[0] - c[1]) / span + 4;
    }
    hue *= 60;
    return hue <= kFireHueLow || hue >= kFireHueHigh;
}

bool loadTile(int set, int index, Tile& tile, ContentReport& report) {
    const std::string backName = format("bg/bg_%d_%d.jpg", set, index);
    const std::string frontName = format("bg/bg_front_%d_%d.png", set, index);
    engine::Image back, front;
    // Missing or broken pictures are reported by the picture check.
    if (!back.loadFile(backName) || !front.loadFile(frontName)) return false;
    // The blend below reads both pictures with the same pixel index, so their sizes must match.
    if (front.width != back.width || front.height != back.height) {
        report.problem(frontName, format("%d × %d, but its back tile %s is %d × %d", front.width,
                                         front.height, backName.c_str(), back.width, back.height));
        return false;
    }
    tile.width = back.width;
    tile.height = back.height;
    tile.pixels.resize(static_cast<std::size_t>(back.width) * back.height);
    for (std::size_t i = 0; i < tile.pixels.size(); ++i) {
        const std::uint8_t* b = &back.pixels[i * 4];
        const std::uint8_t* f = &front.pixels[i * 4];
        const double a = channel(f[3]);
        for (int c = 0; c < 3; ++c) {
            tile.pixels[i][c] = channel(b[c]) * (1 - a) + channel(f[c]) * a;
        }
    }
    return true;
}

// The contrast of `bullet` on `tile` at every place of the grid.
void measure(const engine::Image& bullet, bool additive, const Tile& tile,
             std::vector<double>& contrasts) {
    struct Texel {
        int x, y;
        double alpha;
        Rgb colour;
    };
    // Visible pixels are gathered once, so the loop over places skips the transparent ones.
    std::vector<Texel> texels;
    double weight = 0;
    for (int y = 0; y < bullet.height; ++y) {
        for (int x = 0; x < bullet.width; ++x) {
            const std::uint8_t* p =
                &bullet.pixels[(static_cast<std::size_t>(y) * bullet.width + x) * 4];
            if (p[3] == 0) continue;
            texels.push_back({x, y, channel(p[3]), {channel(p[0]), channel(p[1]), channel(p[2])}});
            weight += channel(p[3]);
        }
    }
    // A fully transparent bullet adds no contrasts; going on would divide by zero.
    if (weight <= 0) return;
    // Only places where the whole bullet fits count. A 20-pixel-wide bullet on a 100-pixel-wide
    // tile gets left = 0, 32 and 64; a bullet larger than the tile gets none.
    for (int top = 0; top + bullet.height <= tile.height; top += kPlaceStep) {
        for (int left = 0; left + bullet.width <= tile.width; left += kPlaceStep) {
            Rgb drawn{}, bare{};
            for (const Texel& t : texels) {
                const Rgb& under =
                    tile.pixels[static_cast<std::size_t>(top + t.y) * tile.width + left + t.x];
                for (int c = 0; c < 3; ++c) {
                    // Additive drawing clamps at full brightness, so it loses contrast on light
                    // backgrounds: 0.8 under an opaque 0.5 ends at 1.0, a gain of just 0.2.
                    const double over = additive ? std::min(1.0, under[c] + t.colour[c] * t.alpha)
                                                 : t.colour[c] * t.alpha + under[c] * (1 - t.alpha);
                    // Both sums are weighted by the bullet's alpha, so faint edges count little
                    // and the two averages cover the same area.
                    drawn[c] += over * t.alpha;
                    bare[c] += under[c] * t.alpha;
                }
            }
            for (int c = 0; c < 3; ++c) {
                drawn[c] /= weight;
                bare[c] /= weight;
            }
            contrasts.push_back(deltaE(drawn, bare));
        }
    }
}

double worstShare(std::vector<double>& values) {
    if (values.empty()) return 0;
    // Rounds down: 50 values give index 2, the third smallest, and fewer than 20 give the minimum.
    // The index stays below the size because the share is below 1. nth_element reorders the
    // caller's list.
    const auto at = static_cast<std::ptrdiff_t>(kWorstShare * static_cast<double>(values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

}  // namespace

void BulletContrastCheck::check(const std::map<std::string, bool>& pictures, std::ostream& out) {
    // One extra slot lets set numbers, which start at 1, index directly; slot 0 stays empty.
    std::vector<std::vector<Tile>> sets(kSets + 1);
    for (int set = 1; set <= kSets; ++set) {
        for (int index = 0; index < 2; ++index) {
            Tile tile;
            // A tile that can't be used is left out, and its set is measured on whatever remains.
            if (!loadTile(set, index, tile, m_report)) continue;
            const auto fire = std::count_if(tile.pixels.begin(), tile.pixels.end(), looksLikeFire);
            if (static_cast<double>(fire) >
                kFirePixelShare * static_cast<double>(tile.pixels.size())) {
                m_report.problem(format("bg/bg_%d_%d.jpg", set, index),
                                 format("%d pixels in enemy-fire colours (bright red to "
                                        "magenta), which read as enemy bullets",
                                        static_cast<int>(fire)));
            }
            sets[set].push_back(std::move(tile));
        }
    }

    out << format("bullet contrast (ΔE at the worst twentieth of places; at least %.0f):\n",
                  kLeastContrast);
    out << format("  %-28s", "set");
    for (int set = 1; set <= kSets; ++set) out << format(" %5d", set);
    out << "\n";
    for (const auto& [file, additive] : pictures) {
        engine::Image bullet;
        if (!bullet.loadFile(file)) continue;  // reported by the picture check
        out << format("  %-28s", file.c_str());
        for (int set = 1; set <= kSets; ++set) {
            std::vector<double> contrasts;
            // Places from all tiles of the set share one list, so the worst twentieth is taken
            // over the set as a whole and not per tile.
            for (const Tile& tile : sets[set]) measure(bullet, additive, tile, contrasts);
            // Empty when the set has no usable tile, or the bullet is fully transparent or fits on
            // none. The table shows a dash and no problem is reported here.
            if (contrasts.empty()) {
                out << "     -";
                continue;
            }
            const double contrast = worstShare(contrasts);
            out << format(" %5.1f", contrast);
            // Compares the unrounded value, so a contrast just under the limit can fail although
            // the table shows it rounded up to the limit.
            if (contrast < kLeastContrast) {
                m_report.problem(file, format("stands out by only ΔE %.1f on background set %d "
                                              "(at least %.0f)",
                                              contrast, set, kLeastContrast));
            }
        }
        out << "\n";
    }
}
