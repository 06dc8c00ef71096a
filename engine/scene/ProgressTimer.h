#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite according to a percentage (0..100): as a bar that grows from a
// midpoint, or as a radial sweep around the midpoint.
//
// Bar: `midpoint` (fraction of the sprite's size, 0,0 bottom left) is where the visible part
// starts; `barChangeRate` says how much each axis grows with the percentage (1,0 grows only
// horizontally, 0,1 only vertically, 1,1 both; the other axis stays full). The shown part
// is centred on the midpoint and pushed back inside the sprite where it would stick out.
// At 0 % nothing shows, at 100 % the whole sprite. With midpoint (0, y) and rate (1, 0) the
// bar fills from the left; with (1, y) from the right.
//
// Radial: the visible part is a sweep that starts at twelve o'clock above the midpoint and
// turns clockwise (anticlockwise when reversed). 25 % with midpoint (0.5, 0.5) shows the
// top-right quadrant.
//
// The timer draws its sprite's texture rectangle, colour, opacity, flip and blend; the
// sprite itself is not in the scene graph (its own position and scale are ignored, only the
// timer's transform applies). The content size is the sprite's.
class ProgressTimer : public Node {
public:
    enum class Type : std::uint8_t { Radial, Bar };

    // Autoreleased; retains `sprite`. Null when `sprite` is null. Starts as a radial timer
    // at 0 %, midpoint (0.5, 0.5), bar change rate (1, 1).
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }

    // Clamped to 0..1 on each axis.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return m_midpoint; }

    // Bar only; each axis clamped to 0..1.
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return m_barChangeRate; }

    // Radial only: turn anticlockwise instead of clockwise.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    // The sprite shown (retained). Replacing it adopts its content size.
    Sprite* getSprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);

    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

private:
    void drawBar(DrawList& list, const AffineTransform& world, const Color4B& color);
    void drawRadial(DrawList& list, const AffineTransform& world, const Color4B& color);

    Sprite* m_sprite = nullptr;  // retained
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1, 1};
    bool m_reverse = false;
};

}  // namespace engine
