#pragma once

namespace engine {

// Easing codes of armature keyframes: 0 linear; then in, out, in-out triples for sine
// (1-3), quad (4-6), cubic (7-9), quart (10-12), quint (13-15), expo (16-18), circ
// (19-21), elastic (22-24), back (25-27) and bounce (28-30).
namespace tween {

inline constexpr int kLinear = 0;
inline constexpr int kLastCurve = 30;
// "Not set": the movement's code applies.
inline constexpr int kUnset = 10000;
// A custom curve whose parameters the file cannot carry; drawn linear.
inline constexpr int kCustom = -1;

// True for the curves above and for the two special codes.
bool isKnownCode(int code);
// Eased progress for linear progress `t` in [0, 1]. Back and elastic curves overshoot
// [0, 1] on purpose. Codes without a curve of their own give `t`.
float ease(int code, float t);

}  // namespace tween
}  // namespace engine
