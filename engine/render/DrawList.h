#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;
class Node;

// Source and destination blend factors as GL enum values (see the content formats:
// 770/771 normal alpha, 770/1 additive, 1/771 premultiplied alpha).
struct BlendFunc {
    std::uint32_t src = 770;
    std::uint32_t dst = 771;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }

    static constexpr BlendFunc alpha() { return {770, 771}; }
    static constexpr BlendFunc additive() { return {770, 1}; }
    static constexpr BlendFunc premultiplied() { return {1, 771}; }
    // True when both factors are known GL blend factors.
    bool isValid() const;
};

// One corner of a quad in world (design) space.
struct QuadVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;  // texture coordinates, v = 0 at the top row of the image
    Color4B color;
    // 1 on the corners of an additive quad inside a batch that mixes blends (see
    // DrawCommand::mixesAdditive); 0 otherwise.
    std::uint8_t additive = 0;
    std::uint8_t padding[3] = {};
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex bl, br, tl, tr;
};

// A step of the frame. Consecutive quads sharing texture and blend form one Quads
// command, which a backend draws in one call. Normal alpha and additive quads of one
// texture also share a command (mixesAdditive), except inside a render target (whose
// alpha channel is read back and would differ) and in a stencil mask (which tests alpha).
// A quad may also join an earlier command of its texture when it overlaps none of the
// quads drawn after that command (see DrawList::addQuad).
struct DrawCommand {
    enum class Type : std::uint8_t {
        Quads,
        PushScissor,  // clip to `rect` (world space), intersected with any enclosing clip
        PopScissor,
        PushStencil,   // the following commands up to StencilDrawn form the mask
        StencilDrawn,  // mask complete: later commands draw only inside it
        PopStencil,
        BeginTarget,  // draw into the texture `target` until EndTarget (may nest)
        EndTarget,
    };
    Type type = Type::Quads;
    const Texture2D* texture = nullptr;  // null draws flat colour
    BlendFunc blend;
    // Quads: the batch holds normal alpha quads (`blend` is then BlendFunc::alpha()) and
    // additive ones, marked on their corners. In premultiplied space both are "add the
    // source, keep the destination by one minus the source alpha", the additive ones with
    // a source alpha of zero, so one call draws both with the same colours.
    bool mixesAdditive = false;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    Rect rect;
    // Stencil: below 1, only fragments whose alpha (0..1) is greater than this mark the mask;
    // at 1 every fragment of the mask's quads does.
    float alphaThreshold = 1.0f;
    bool inverted = false;  // stencil: draw outside the mask instead
    // BeginTarget: the texture drawn into, in its own texel space (one design unit is one
    // texel, origin bottom left). Borrowed: the creator keeps it alive until the list is
    // drawn. Its pixels are read back into the texture's image at EndTarget.
    Texture2D* target = nullptr;
    bool clearTarget = false;  // BeginTarget: clear to `clearColor` first (straight alpha)
    Color4F clearColor{0, 0, 0, 0};
};

// What one visit of the scene produced: quads plus the commands that group them.
// Built by Node::visit on the main thread, then handed to a renderer backend.
class DrawList {
public:
    void clear();
    // Makes room for a frame of `quads` quads in `commands` commands, so filling the
    // list each frame allocates nothing until a frame draws more.
    void reserve(std::size_t quads, std::size_t commands) {
        m_quads.reserve(quads);
        m_bounds.reserve(quads);
        m_commands.reserve(commands);
    }

    // Adds a quad, merging it into the previous command when texture and blend match. A
    // picture that lives on a sheet (an atlas) is drawn from the sheet: pictures of one
    // sheet drawn one after another with the same blend make one command. Otherwise the
    // quad joins the end of an earlier command of its texture and blend when its bounding
    // box touches none of the quads drawn since (within kLookBackQuads of them, and not
    // across a clip, mask or target marker): pixels that no later quad covers come out
    // the same whatever the order, so the frame looks exactly as drawn in order. A flat
    // colour quad (no texture) right after a batch of a sheet that has a white texel
    // (Texture2D::setWhiteTexel) is drawn from that texel as part of the batch.
    void addQuad(const Texture2D* texture, const BlendFunc& blend, const Quad& quad);
    // Adds a command that is not a quad batch (clip, stencil, target markers).
    DrawCommand& addCommand(DrawCommand::Type type);

    const std::vector<Quad>& quads() const { return m_quads; }
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    std::size_t quadCount() const { return m_quads.size(); }
    // Number of Quads commands: what a batching backend issues as draw calls.
    std::size_t batchCount() const;

    // How many quads back a quad looks for an earlier command to join: a quad that joins
    // one moves at most this many along, and the search stays cheap in a crowded frame.
    static constexpr std::size_t kLookBackQuads = 256;

private:
    // A quad's corners' box in world space.
    struct Bounds {
        float x0, y0, x1, y1;
        // Touching counts: only boxes apart by a gap cannot share a pixel.
        bool meets(const Bounds& o) const {
            return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0);
        }
    };
    static Bounds boundsOf(const Quad& quad);

    void addQuadOf(const Texture2D* texture, const BlendFunc& blend, const Quad& quad);
    bool mayMixBlends() const { return m_openTargets == 0 && m_openMasks == 0; }
    bool accepts(const DrawCommand& c, const Texture2D* texture, const BlendFunc& blend) const;
    // The nearest earlier Quads command that accepts the quad with nothing drawn since
    // meeting `bounds`; null when there is none.
    DrawCommand* earlierCommandFor(const Texture2D* texture, const BlendFunc& blend,
                                   const Bounds& bounds);
    void join(DrawCommand& c, const BlendFunc& blend, const Quad& quad, const Bounds& bounds);

    std::vector<Quad> m_quads;
    std::vector<Bounds> m_bounds;  // one per quad
    std::vector<DrawCommand> m_commands;
    int m_openTargets = 0;  // BeginTarget without its EndTarget yet
    int m_openMasks = 0;    // PushStencil without its StencilDrawn yet
};

}  // namespace engine
