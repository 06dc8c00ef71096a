#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;
struct DrawCommand;

// The OpenGL ES 2.0 backend. It needs a current GL ES 2 context (see GlSurface) for its
// whole life and is used on that context's thread only.
//
// Drawing: the list is drawn in order. All quads of a frame go into one vertex buffer;
// each Quads command is one draw call (a command longer than 16383 quads is split when the
// driver lacks 32-bit indices). Design units map to surface pixels through the GLView:
// the design area fills its viewport (exact fit) and the rest of the surface is black.
//
// Alpha: premultiplied. Textures keep straight alpha on the CPU and are premultiplied
// when uploaded; vertex colours are premultiplied in the shader; everything is blended in
// premultiplied space. A blend pair's source factor "source alpha" (770) therefore becomes
// "one" (1), so the content's 770/771 (normal), 1/771 (premultiplied normal) and 770/1
// (additive) all look as their authors meant, with no dark fringes at filtered edges.
// Render targets hold premultiplied pixels on the GPU and straight ones in the CPU copy.
//
// Clipping: scissor rectangles nest by intersection. Stencil masks use one stencil bit per
// nesting level (up to 8); a deeper mask is logged and ignored. A mask with alpha
// threshold t < 1 marks only fragments with alpha > t (discarded in the shader); inverted
// masks draw outside the mask, still inside the enclosing ones.
//
// Render targets: BeginTarget binds a framebuffer for the texture (with its own stencil),
// one texel per design unit, origin bottom left, so the first image row is the bottom of
// what was drawn (upside down in the texture's top-to-bottom convention, as GL draws it).
// At EndTarget the pixels are read back into the texture's image.
class GlRenderer : public Renderer {
public:
    // Null (logged) when the shaders cannot be built.
    static std::unique_ptr<GlRenderer> create();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(const DrawList& list) override;
    void renderOffscreen(const DrawList& list) override;
    void prepare(const DrawList& list) override;
    std::size_t lastQuadCount() const override { return m_quads; }
    std::size_t lastDrawCalls() const override { return m_drawCalls; }
    // Textures uploaded (or re-uploaded after a change) since creation.
    std::size_t uploadCount() const { return m_uploads; }
    // A large picture from a file (Texture2D::kStreamedTexels) not drawn for this many
    // frames gives back its GL copy, and is streamed from its file again when next drawn:
    // the sheets of the screens below the running one (a menu under the battle) cost no
    // memory meanwhile.
    static constexpr std::uint64_t kIdleFramesBeforeDrop = 180;

    // The surface as last drawn (call before swapping): rows top to bottom, opaque.
    Image readSurface() const;

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;  // GL pixels, origin bottom left
    };
    // One framebuffer being drawn: the surface or a render target.
    struct Frame {
        unsigned fbo = 0;
        Texture2D* texture = nullptr;  // render target, or null for the surface
        PixelRect viewport;            // where the design (or texel) area maps
        float pixelsPerUnitX = 1, pixelsPerUnitY = 1;
        float projection[4] = {1, 1, 0, 0};  // clip = unit * xy + zw
        std::vector<PixelRect> scissors;
        int stencilDepth = 0;    // masks in force
        int stencilIgnored = 0;  // masks beyond the stencil's bits, drawn unclipped
        bool skip = false;       // a target that cannot be drawn into: draw nothing
    };
    struct Target {
        unsigned fbo = 0;
        unsigned stencil = 0;
        int width = 0, height = 0;
    };

    GlRenderer() = default;
    bool init();
    void draw(const DrawList& list, bool offscreen);
    // Draws nothing visible in each blend mode over each texture filter, once.
    void warmUp();
    void drawQuads(const DrawCommand& c);
    void pointAttributes(std::size_t firstQuad);
    void bindTexture(const Texture2D* texture);
    unsigned textureHandle(const Texture2D* texture);
    void beginTarget(const DrawCommand& c);
    void endTarget();
    void pushScissor(const DrawCommand& c);
    void popScissor();
    void pushStencil(const DrawCommand& c);
    void stencilDrawn();
    void popStencil();
    void applyFrame();
    void applyScissor();
    void applyStencilTest();
    void ensureIndices(std::size_t quads);
    void release(const Texture2D& texture);
    void dropIdleTextures();

    std::uint64_t m_serial = 0;
    unsigned m_program = 0;
    int m_uProjection = -1, m_uTexture = -1, m_uThreshold = -1;
    unsigned m_vbo = 0, m_ibo = 0;
    std::size_t m_indexCapacity = 0;  // quads the index buffer covers
    bool m_uintIndices = false;
    unsigned m_white = 0;
    unsigned m_boundTexture = ~0u;
    unsigned m_blendSrc = ~0u, m_blendDst = ~0u;
    std::map<unsigned, bool> m_filters;  // GL texture -> linear filtering set
    std::map<const Texture2D*, Target> m_targets;
    // Large pictures from files that GL holds, and the frame each was last drawn in.
    std::map<const Texture2D*, std::uint64_t> m_dropOnIdle;
    std::vector<std::uint8_t> m_uploadBand;  // premultiplied rows of a picture on their way
    std::uint64_t m_frame = 0;
    std::vector<Frame> m_frames;
    float m_threshold = -1;
    std::size_t m_quads = 0, m_drawCalls = 0, m_uploads = 0;
    bool m_warmedUp = false;
};

}  // namespace engine
