/*
 * Computes eased progress as pure functions of a code and a linear progress value. ease splits the
 * code into a curve family and a form and passes the form to that family's helper, where 0 is in,
 * 1 is out and the default case is in-out. isKnownCode lets callers reject a code beforehand; ease
 * itself treats codes without a curve as linear.
 */
#include "engine/armature/TweenEasing.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackS = 1.70158f;

float power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float powerCurve(int form, int n, float t) {
    switch (form) {
        case 0:
            return power(t, n);
        case 1:
            return 1 - power(1 - t, n);
        default:
            // The factor 2^(n-1) makes the halves meet in the middle: for n = 3 and t = 0.5 the
            // left one gives 4 * 0.125 = 0.5 and the right one 1 - 1/2.
            return t < 0.5f ? power(2, n - 1) * power(t, n) : 1 - power(2 - 2 * t, n) / 2;
    }
}

float sine(int form, float t) {
    switch (form) {
        case 0:
            return 1 - std::cos(kPi * t / 2);
        case 1:
            return std::sin(kPi * t / 2);
        default:
            return (1 - std::cos(kPi * t)) / 2;
    }
}

float expo(int form, float t) {
    switch (form) {
        case 0:
            // exp2 never reaches 0; at t = 0 it would leave 2^-10, about 0.001, so the end point
            // is set by hand.
            return t == 0 ? 0 : std::exp2(10 * t - 10);
        case 1:
            return t == 1 ? 1 : 1 - std::exp2(-10 * t);
        default:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    }
}

// Clamped so that a rounding error never takes a root of a negative number.
float root(float v) {
    return std::sqrt(v > 0 ? v : 0);
}

float circ(int form, float t) {
    switch (form) {
        case 0:
            return 1 - root(1 - t * t);
        case 1:
            return root(1 - (t - 1) * (t - 1));
        default:
            return t < 0.5f ? (1 - root(1 - 4 * t * t)) / 2
                            : (1 + root(1 - (2 - 2 * t) * (2 - 2 * t))) / 2;
    }
}

float elastic(int form, float t) {
    // The decaying wave leaves a small remainder at the ends, so both are returned exactly.
    if (t == 0 || t == 1) return t;
    switch (form) {
        case 0: {
            const float p = 0.3f;
            // The shift by p / 4, a quarter period, puts the sine at -1 for t = 1, so the curve
            // arrives at 1 without a jump.
            return -std::exp2(10 * t - 10) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
        }
        case 1: {
            const float p = 0.3f;
            return std::exp2(-10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
        }
        default: {
            const float p = 0.45f;
            const float u = 2 * t;
            const float wave = std::sin((u - 1 - p / 4) * 2 * kPi / p);
            return u < 1 ? -0.5f * std::exp2(10 * u - 10) * wave
                         : 0.5f * std::exp2(10 - 10 * u) * wave + 1;
        }
    }
}

float back(int form, float t) {
    switch (form) {
        case 0:
            // Negative until t = kBackS / (kBackS + 1), about 0.63; a larger kBackS deepens the
            // dip.
            return t * t * ((kBackS + 1) * t - kBackS);
        case 1: {
            const float u = t - 1;
            return 1 + (kBackS + 1) * u * u * u + kBackS * u * u;
        }
        default: {
            const float s = kBackS * 1.525f;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
    }
}

float bounceOut(float t) {
    const float k = 7.5625f, d = 2.75f;
    // Four parabolas that join at height 1. This works because k equals d * d: the first arc
    // reaches k / (d * d) = 1 at t = 1 / d, and the second falls to 0.75 at 1.5 / d and is back at
    // 1 at 2 / d. Change k or d alone and the curve jumps.
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float bounce(int form, float t) {
    switch (form) {
        case 0:
            return 1 - bounceOut(1 - t);
        case 1:
            return bounceOut(t);
        default:
            return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }
}

}  // namespace

bool isKnownCode(int code) {
    return (code >= kLinear && code <= kLastCurve) || code == kUnset || code == kCustom;
}

float ease(int code, float t) {
    // Catches kCustom and kUnset along with linear.
    if (code < 1 || code > kLastCurve) return t;
    // Code 9 gives family 8 / 3 = 2 and form 8 % 3 = 2, cubic in-out, so t = 0.25 becomes 4 *
    // 0.015625 = 0.0625.
    const int family = (code - 1) / 3;
    const int form = (code - 1) % 3;  // 0 in, 1 out, 2 in-out
    switch (family) {
        case 0:
            return sine(form, t);
        case 1:
            return powerCurve(form, 2, t);
        case 2:
            return powerCurve(form, 3, t);
        case 3:
            return powerCurve(form, 4, t);
        case 4:
            return powerCurve(form, 5, t);
        case 5:
            return expo(form, t);
        case 6:
            return circ(form, t);
        case 7:
            return elastic(form, t);
        case 8:
            return back(form, t);
        default:
            return bounce(form, t);
    }
}

}  // namespace engine::tween
