#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/time/Action.h"

namespace engine {

// Interval actions on a node's basic properties. Durations are in seconds (negative
// ones count as 0, which applies the end state on the first step); every create()
// returns an autoreleased action. The state at the start is read from the target when
// the action starts (and again whenever a repeat restarts it).

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};

// Moves by `delta` (design units). Moves add up: several MoveBy (or jumps) running on
// one node together, or position changes made by others meanwhile, combine.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool init(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point m_delta;
    Point m_start;
    Point m_previous;
};

// Moves to `position`, ending exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool init(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Point m_end;
    Point m_start;
};

// Jumps by `delta` in `jumps` hops of `height` design units (up is positive y).
// Adds up like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, int jumps);
    bool init(float duration, const Point& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point m_delta;
    float m_height = 0;
    int m_jumps = 1;
    Point m_start;
    Point m_previous;
};

// Jumps to `position`.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    bool init(float duration, const Point& position, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    Point m_end;
};

// Scales from the current scale to an absolute one.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1, m_startY = 1;
    float m_endX = 1, m_endY = 1;
    float m_argX = 1, m_argY = 1;
};

// Multiplies the current scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
};

// Turns to `degrees` (clockwise) the shortest way round; the node ends at the target
// angle as given, e.g. from 350 to 10 it turns +20 and ends at 10.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0;
    float m_start = 0;
    float m_diff = 0;
};

// Turns by `degrees` (positive clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_angle = 0;
    float m_start = 0;
};

// Changes the opacity (0..255) to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t m_to = 255;
    std::uint8_t m_from = 255;
};

// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// Tints the node's colour to `color`.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_to;
    Color3B m_from;
};

// Adds the (possibly negative) deltas to each colour component, clamped to 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int deltaR, int deltaG, int deltaB);
    bool init(float duration, int deltaR, int deltaG, int deltaB);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

// Blinks `times` times over the duration: each blink is hidden for the first half of
// its slice and shown for the second. When the action ends or is stopped, the node gets
// back the visibility it had when the blink started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned int times);
    bool init(float duration, unsigned int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned int m_times = 1;
    bool m_originalVisible = true;
};

}  // namespace engine
