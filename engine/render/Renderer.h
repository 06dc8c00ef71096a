#pragma once

#include <cstddef>

namespace engine {

class DrawList;

// A backend that turns a frame's draw list into pixels (or, for the null backend, into
// counts). Called on the main thread after the scene has been visited.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame. The list stays valid until the call returns.
    virtual void render(const DrawList& list) = 0;
    // Quads and draw calls of the last rendered frame.
    virtual std::size_t lastQuadCount() const = 0;
    virtual std::size_t lastDrawCalls() const = 0;
    // Draws a list outside the frame whose drawing all goes into render targets (between
    // BeginTarget and EndTarget); the frame counts are not changed. Backends that draw
    // nothing leave the targets' pixels as they are.
    virtual void renderOffscreen(const DrawList& list) {}
    // Uploads the pictures `list` draws, drawing nothing, so that the frame they first
    // show in does not (for what a battle makes ahead of its fight). Backends without
    // textures do nothing.
    virtual void prepare(const DrawList& list) {}
};

// Draws nothing; counts quads and draw calls the way a batching backend would issue them.
class NullRenderer : public Renderer {
public:
    void render(const DrawList& list) override;
    std::size_t lastQuadCount() const override { return m_quads; }
    std::size_t lastDrawCalls() const override { return m_drawCalls; }
    std::size_t framesRendered() const { return m_frames; }

private:
    std::size_t m_quads = 0;
    std::size_t m_drawCalls = 0;
    std::size_t m_frames = 0;
};

}  // namespace engine
