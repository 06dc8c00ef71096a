#pragma once

#include "engine/core/Geometry.h"

namespace engine {

enum class ResolutionPolicy {
    // The design area is stretched independently in x and y to fill the window: no
    // borders, aspect ratio not kept.
    ExactFit,
    // The whole design area is visible, scaled uniformly; bars fill the rest.
    ShowAll,
};

// The window (or offscreen surface) the game draws into, and the mapping from its pixels
// to design units.
class GLView {
public:
    static GLView& shared();

    // Size of the game's frame in pixels: the part of the drawable surface the game owns.
    // Sizes that are not positive (a minimised window) are ignored.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    // Where the frame sits on the drawable surface (pixels from its top-left corner) and
    // the surface's whole size; a desktop window letterboxes the frame this way. By default
    // the frame is the whole surface (origin 0,0, surface size = frame size).
    void setFramePlacement(const Point& origin, const Size& surfaceSize);
    const Point& getFrameOrigin() const { return m_frameOrigin; }
    Size getSurfaceSize() const { return m_surfaceSize.width > 0 ? m_surfaceSize : m_frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // Pixels per design unit on each axis.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // The part of the surface the design area covers, in pixels (origin top-left).
    const Rect& getViewportRect() const { return m_viewport; }

    // Surface pixel coordinates (origin top-left, y down) to design units (origin bottom
    // left, y up).
    Point windowToDesign(const Point& window) const;

private:
    void recompute();
    Size m_frameSize{540, 960};
    Point m_frameOrigin;
    Size m_surfaceSize;  // 0 while the frame is the whole surface
    Size m_designSize{540, 960};
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    float m_scaleX = 1, m_scaleY = 1;
    Rect m_viewport{0, 0, 540, 960};
};

}  // namespace engine
