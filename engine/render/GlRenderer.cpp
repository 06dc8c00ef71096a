/*
 * Draws a DrawList with OpenGL ES 2 in premultiplied alpha. draw uploads the quads into one vertex
 * buffer, then walks the commands in order over a stack of frames: the bottom one is the screen,
 * beginTarget pushes one and endTarget pops it, and each has its own viewport, projection, clips
 * and masks. Textures reach GL through textureHandle, which creates, uploads and filters them on
 * demand. The bound texture, blend factors and alpha threshold are cached to save GL calls, so
 * code that changes them in GL must keep those caches in step. The calls need a current GL
 * context.
 */
#include "engine/render/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/director/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Position and texture coordinates take 16 bytes, the colour 4, the additive flag 1 and the
// padding 3. pointAttributes relies on this stride.
static_assert(sizeof(QuadVertex) == 24, "vertex layout is uploaded as is");
static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex));

// Each nested mask takes one bit of the stencil buffer, so eight masks can be in force at once.
constexpr int kStencilBits = 8;
// That is 1 MiB of RGBA, or 128 rows of a picture 2048 texels wide.
constexpr int kUploadBandTexels = 256 * 1024;  // texels premultiplied per upload step

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_additive;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    // An additive quad in a mixed batch keeps its colour and gives no alpha, so the
    // batch's (one, one minus source alpha) adds it to what is below.
    v_color = vec4(a_color.rgb * a_color.a, a_color.a * (1.0 - a_additive));
}
)";

// The discard matters for masks: a discarded fragment does not reach the stencil test and so
// leaves no mark. A threshold of -1 discards nothing, since alpha is not below 0.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaThreshold) discard;
    gl_FragColor = c;
}
)";

// Vertex attribute locations.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2, kAdditive = 3;

// Serials start at 1, which leaves 0 to mean that no renderer owns a texture or the hooks.
std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// The renderer whose hooks the textures call: the newest. A renderer replaced by a new
// one (a host recreating its context) is destroyed after the new one is made and must
// not take the new one's hooks away.
std::uint64_t g_hooksOwner = 0;

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("GL renderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// In premultiplied space the source colour already carries its alpha.
GLenum sourceFactor(const BlendFunc& b) {
    // An invalid blend falls back to normal alpha, here and in destinationFactor. Additive 770/1
    // becomes one/one, because the shader has already multiplied the colour by its alpha.
    if (!b.isValid()) return GL_ONE;
    return b.src == GL_SRC_ALPHA ? GL_ONE : b.src;
}
GLenum destinationFactor(const BlendFunc& b) {
    return b.isValid() ? b.dst : GL_ONE_MINUS_SRC_ALPHA;
}

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Opaque
// texels would not change and are skipped.
void premultiply(std::uint8_t* texels, std::size_t bytes) {
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        const unsigned a = texels[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k)
            texels[i + k] = static_cast<std::uint8_t>((texels[i + k] * a + 127) / 255);
    }
}

// Uploads a premultiplied band of rows into the bound texture.
void uploadBand(int width, int firstRow, int rows, std::uint8_t* texels) {
    // The texels are changed in place, so the caller must pass a buffer it can spare, not the
    // picture's own pixels.
    premultiply(texels, static_cast<std::size_t>(width) * rows * 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

// Rounding makes the round trip inexact: 200 at alpha 128 is stored as 100 and comes back as 199.
// The cap at 255 is needed because additive drawing can leave a colour larger than its alpha. At
// alpha 0 the colour cannot be recovered, and dividing by it must be avoided.
void unpremultiply(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k) {
            pixels[i + k] =
                a == 0
                    ? 0
                    : static_cast<std::uint8_t>(std::min(255u, (pixels[i + k] * 255 + a / 2) / a));
        }
    }
}

int roundPixel(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create() {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // A renderer that fails to initialise is destroyed on return. It has not taken the hooks yet,
    // so its destructor leaves those of a running renderer alone.
    if (!r->init()) return nullptr;
    return r;
}

bool GlRenderer::init() {
    m_serial = nextSerial();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    // Locations take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(m_program, kPosition, "a_position");
    glBindAttribLocation(m_program, kTexCoord, "a_texCoord");
    glBindAttribLocation(m_program, kColor, "a_color");
    glBindAttribLocation(m_program, kAdditive, "a_additive");
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(m_program, sizeof info, nullptr, info);
        log("GL renderer: shaders do not link: %s", info);
        return false;
    }
    m_uProjection = glGetUniformLocation(m_program, "u_projection");
    m_uTexture = glGetUniformLocation(m_program, "u_texture");
    m_uThreshold = glGetUniformLocation(m_program, "u_alphaThreshold");

    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Without this extension OpenGL ES 2 takes indices of at most 16 bits, and drawQuads then
    // works batch by batch.
    m_uintIndices = ext && std::strstr(ext, "GL_OES_element_index_uint");

    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);

    // Flat-colour quads sample one opaque white texel, so one program draws everything.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // Both hooks capture this renderer's address, so the destructor has to clear them unless a
    // newer renderer has put its own in place.
    g_hooksOwner = m_serial;
    Texture2D::setBackendReleaser([this](const Texture2D& t) { release(t); });
    Texture2D::setBackendUploader([this](const Texture2D& t) { textureHandle(&t); });
    return true;
}

GlRenderer::~GlRenderer() {
    if (g_hooksOwner == m_serial) {
        Texture2D::setBackendReleaser({});
        Texture2D::setBackendUploader({});
    }
    for (auto& [texture, t] : m_targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.stencil);
    }
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
    if (m_program) glDeleteProgram(m_program);
    // Handles still held by textures are recognised as stale by their owner serial.
}

void GlRenderer::release(const Texture2D& texture) {
    // Another renderer's handle may be the same number as one of ours, so the owner decides
    // whether there is anything to delete.
    if (texture.backendOwner != m_serial) return;
    GLuint handle = static_cast<GLuint>(texture.backendHandle);
    glDeleteTextures(1, &handle);
    // GL may give a deleted name to a new texture. A filter entry left behind would then pass for
    // the new texture's setting, and a remembered binding would skip a bind it needs.
    m_filters.erase(handle);
    m_dropOnIdle.erase(&texture);
    if (m_boundTexture == handle) m_boundTexture = ~0u;
    auto it = m_targets.find(&texture);
    if (it != m_targets.end()) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteRenderbuffers(1, &it->second.stencil);
        m_targets.erase(it);
    }
}

void GlRenderer::render(const DrawList& list) {
    if (!m_warmedUp) warmUp();
    draw(list, false);
    m_quads = list.quadCount();
    // Idle textures are looked for once in 60 frames, so one can outlive kIdleFramesBeforeDrop by
    // up to 59 frames.
    if (++m_frame % 60 == 0) dropIdleTextures();
}

void GlRenderer::dropIdleTextures() {
    for (auto it = m_dropOnIdle.begin(); it != m_dropOnIdle.end();) {
        const Texture2D* texture = it->first;
        if (m_frame - it->second < kIdleFramesBeforeDrop) {
            ++it;
            continue;
        }
        // The entry goes before release is called: release erases by key, which would otherwise
        // invalidate the iterator still in use here.
        it = m_dropOnIdle.erase(it);
        release(*texture);
        // With the handle cleared, the next textureHandle call makes a new GL texture instead of
        // binding the deleted name.
        texture->backendHandle = 0;
        texture->backendOwner = 0;
        texture->backendGeneration = 0;
    }
}

void GlRenderer::warmUp() {
    m_warmedUp = true;
    // A driver compiles a program variant for each blend mode and texture filter the
    // first time they are drawn together: Mesa's software renderer takes a frame and
    // thousands of allocations for it, which a battle's first additive effect would
    // otherwise pay. The quads are transparent, and the frame drawn next clears the
    // screen first anyway.
    Image texel;
    texel.width = texel.height = 1;
    texel.pixels.assign(4, 0);
    Texture2D* linear = Texture2D::createWithImage(std::move(texel), "(warm-up)");
    if (linear) linear->setAntiAlias(true);
    DrawList list;
    Quad quad;
    // The quads all cover the same unit square. Because they overlap, DrawList cannot move one
    // back into an earlier batch of its texture, which would lose a combination to warm up.
    quad.br.x = quad.tr.x = quad.tl.y = quad.tr.y = 1;
    for (QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) v->color = Color4B{0, 0, 0, 0};
    for (const BlendFunc& blend : {BlendFunc::alpha(), BlendFunc::additive()}) {
        // Textures alternate, so each quad is a command of its own blend.
        list.addQuad(nullptr, blend, quad);
        if (linear) list.addQuad(linear, blend, quad);
    }
    // Not the game's: the figures stay as they were.
    const std::size_t calls = m_drawCalls, uploads = m_uploads;
    // Drawn as offscreen so that the surface is not cleared.
    draw(list, true);
    m_drawCalls = calls;
    m_uploads = uploads;
}

// Uploads ahead of time what the list will draw, and counts as a use for the idle check. Render
// targets are left to beginTarget.
void GlRenderer::prepare(const DrawList& list) {
    for (const DrawCommand& c : list.commands()) {
        if (c.type == DrawCommand::Type::Quads && c.texture) textureHandle(c.texture);
    }
}

// The surface is not cleared, so quads outside a render target land on what it already shows. The
// frame counter stands still too, so textures do not age towards being dropped.
void GlRenderer::renderOffscreen(const DrawList& list) {
    const std::size_t calls = m_drawCalls;
    draw(list, true);
    m_drawCalls = calls;
}

void GlRenderer::draw(const DrawList& list, bool offscreen) {
    const GLView& view = GLView::shared();
    const Size surface = view.getSurfaceSize();
    const Rect& vp = view.getViewportRect();
    const Size design = view.getDesignResolutionSize();
    Frame f;
    // GL measures the viewport from the bottom of the surface, so the rect is turned over: on a
    // surface 720 high, one whose getMaxY is 700 starts at y = 20.
    f.viewport = {roundPixel(vp.origin.x), roundPixel(surface.height - vp.getMaxY()),
                  roundPixel(vp.size.width), roundPixel(vp.size.height)};
    f.pixelsPerUnitX = static_cast<float>(f.viewport.w) / design.width;
    f.pixelsPerUnitY = static_cast<float>(f.viewport.h) / design.height;
    // Maps design space to GL's -1 to 1 range: with a width of 480, x = 0 gives -1, 240 gives 0
    // and 480 gives 1.
    f.projection[0] = 2 / design.width;
    f.projection[1] = 2 / design.height;
    f.projection[2] = -1;
    f.projection[3] = -1;
    m_frames.clear();
    // This bottom frame stays for the whole list, so m_frames.back() is valid in each of the
    // command handlers.
    m_frames.push_back(f);

    glUseProgram(m_program);
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    m_threshold = -1;
    glUniform1f(m_uThreshold, m_threshold);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!offscreen) {
        // glClear obeys the scissor and the write masks, so these are opened first; otherwise
        // parts of the last frame could remain.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, roundPixel(surface.width), roundPixel(surface.height));
        glClearColor(0, 0, 0, 1);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    applyFrame();

    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const auto& quads = list.quads();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Quad)),
                 quads.empty() ? nullptr : quads.data(), GL_STREAM_DRAW);
    // With 32-bit indices one index range covers the whole frame and the attributes are
    // set once; with 16-bit ones each batch points the attributes at its first vertex.
    std::size_t needed = m_uintIndices ? quads.size() : 0;
    // With 16-bit indices the buffer has to cover the largest batch only, since each batch counts
    // its vertices from 0.
    for (const DrawCommand& c : list.commands()) {
        if (c.type == DrawCommand::Type::Quads) needed = std::max<std::size_t>(needed, c.quadCount);
    }
    ensureIndices(needed);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kAdditive);
    if (m_uintIndices) pointAttributes(0);
    // Uploads and prepare may have bound other textures since the last draw. No texture or blend
    // factor has the value ~0u, so the first batch sets both afresh.
    m_boundTexture = ~0u;
    m_blendSrc = m_blendDst = ~0u;

    m_drawCalls = 0;
    for (const DrawCommand& c : list.commands()) {
        switch (c.type) {
            case DrawCommand::Type::Quads:
                drawQuads(c);
                break;
            case DrawCommand::Type::PushScissor:
                pushScissor(c);
                break;
            case DrawCommand::Type::PopScissor:
                popScissor();
                break;
            case DrawCommand::Type::PushStencil:
                pushStencil(c);
                break;
            case DrawCommand::Type::StencilDrawn:
                stencilDrawn();
                break;
            case DrawCommand::Type::PopStencil:
                popStencil();
                break;
            case DrawCommand::Type::BeginTarget:
                beginTarget(c);
                break;
            case DrawCommand::Type::EndTarget:
                endTarget();
                break;
        }
    }
    // A target left open is ended properly, so its pixels are still read back and the stack
    // returns to the screen.
    while (m_frames.size() > 1) {
        log("GL renderer: render target left open at the end of the list; closing it");
        endTarget();
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::ensureIndices(std::size_t quads) {
    // The 16-bit limit is 16383 quads, whose highest index is 16382 * 4 + 3 = 65531 and still
    // fits. drawQuads splits a larger batch.
    const std::size_t maxQuads = m_uintIndices ? (1u << 26) : 65536 / 4 - 1;
    quads = std::min(quads, maxQuads);
    if (quads <= m_indexCapacity) return;
    // Growth at least doubles, so a slowly growing scene does not rebuild the buffer each frame:
    // from 1024, a need for 1100 gives 2048 and a need for 3000 gives 3000.
    std::size_t capacity = std::max<std::size_t>(m_indexCapacity * 2, 1024);
    capacity = std::min(std::max(capacity, quads), maxQuads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    auto fill = [&](auto* indices) {
        for (std::size_t q = 0; q < capacity; ++q) {
            // Corners bl, br, tl, tr: triangles (bl, br, tl) and (tl, br, tr).
            const auto base = static_cast<std::remove_pointer_t<decltype(indices)>>(q * 4);
            auto* i = indices + q * 6;
            i[0] = base, i[1] = base + 1, i[2] = base + 2;
            i[3] = base + 2, i[4] = base + 1, i[5] = base + 3;
        }
    };
    if (m_uintIndices) {
        std::vector<GLuint> indices(capacity * 6);
        fill(indices.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                     indices.data(), GL_STATIC_DRAW);
    } else {
        std::vector<GLushort> indices(capacity * 6);
        fill(indices.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                     indices.data(), GL_STATIC_DRAW);
    }
    m_indexCapacity = capacity;
}

// Leaves the texture bound, which the upload and filter calls depend on. Three things are checked
// separately: whether this renderer has a GL texture for it, whether its pixels are current, and
// whether its filter still matches.
unsigned GlRenderer::textureHandle(const Texture2D* texture) {
    if (texture->backendOwner != m_serial || texture->backendHandle == 0) {
        GLuint handle = 0;
        glGenTextures(1, &handle);
        texture->backendHandle = handle;
        texture->backendOwner = m_serial;
        texture->backendGeneration = 0;
    }
    const GLuint handle = static_cast<GLuint>(texture->backendHandle);
    if (handle != m_boundTexture) {
        glBindTexture(GL_TEXTURE_2D, handle);
        m_boundTexture = handle;
    }
    if (texture->backendGeneration != texture->getGeneration()) {
        // In bands of rows: a premultiplied copy of a whole atlas sheet would briefly double
        // its memory, and a picture whose pixels are still in its file is decoded straight
        // into the texture, never whole.
        const int width = texture->getPixelsWide();
        // A width of 4096 gives bands of 64 rows. The inner max guards against dividing by zero
        // for an empty picture, the outer one keeps at least one row for an extremely wide one.
        const int rowsPerBand = std::max(1, kUploadBandTexels / std::max(1, width));
        const auto upload = [width](int y, int rows, std::uint8_t* texels) {
            uploadBand(width, y, rows, texels);
        };
        if (width > 0) {
            // Passing null reserves the storage without filling it; the bands then write into it,
            // so this has to come before them.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, texture->getPixelsHigh(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        }
        // Streaming is tried only when the pixels have been released. If it fails, the image is
        // used, and an empty one becomes a single transparent texel so that the texture can still
        // be sampled.
        if (!texture->pixelsReleased() || !texture->streamPixels(upload, rowsPerBand)) {
            const Image& image = texture->getImage();
            if (image.empty()) {
                const std::uint8_t clear[4] = {0, 0, 0, 0};
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
            } else {
                // Kept: a label's texture is uploaded again each time its text changes.
                std::vector<std::uint8_t>& band = m_uploadBand;
                const auto rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
                for (int y = 0; y < image.height; y += rowsPerBand) {
                    const int rows = std::min(rowsPerBand, image.height - y);
                    const auto from = image.pixels.begin() + rowBytes * y;
                    // Copied because uploadBand premultiplies in place, while the picture's own
                    // pixels must stay in straight alpha.
                    band.assign(from, from + rowBytes * rows);
                    upload(y, rows, band.data());
                }
            }
        }
        // OpenGL ES 2 requires clamping for sizes that are not powers of two; without it such a
        // texture would sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        texture->backendGeneration = texture->getGeneration();
        ++m_uploads;
        // GL holds them now; a picture from a file is decoded again if they are needed.
        texture->releasePixels();
        // A large picture whose pixels were let go can be read again, so its GL copy may be
        // dropped when unused. One that keeps its pixels is not entered here.
        if (texture->pixelsReleased() && static_cast<long long>(width) * texture->getPixelsHigh() >=
                                             Texture2D::kStreamedTexels) {
            m_dropOnIdle[texture] = m_frame;
        }
    }
    // Each use restarts the idle count, not just an upload.
    if (auto idle = m_dropOnIdle.find(texture); idle != m_dropOnIdle.end()) idle->second = m_frame;
    // A new handle is entered with the opposite of what is wanted, so the filter is set the first
    // time and afterwards only when the setting changes.
    auto [known, added] = m_filters.emplace(handle, !texture->isAntiAlias());
    if (added || known->second != texture->isAntiAlias()) {
        const GLint filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        known->second = texture->isAntiAlias();
    }
    return handle;
}

void GlRenderer::bindTexture(const Texture2D* texture) {
    if (texture) {
        textureHandle(texture);
    } else if (m_boundTexture != m_white) {
        glBindTexture(GL_TEXTURE_2D, m_white);
        m_boundTexture = m_white;
    }
}

// The offsets count from the start of the buffer bound to GL_ARRAY_BUFFER, so m_vbo must be bound.
// At 96 bytes a quad, quad 10 starts at byte 960.
void GlRenderer::pointAttributes(std::size_t firstQuad) {
    const std::size_t offset = firstQuad * sizeof(Quad);
    // GL takes buffer offsets as pointers.
    const auto at = [&](std::size_t field) {
        return reinterpret_cast<const void*>(offset + field);  // NOLINT(performance-no-int-to-ptr)
    };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          at(offsetof(QuadVertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          at(offsetof(QuadVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          at(offsetof(QuadVertex, color)));
    // Not normalised, unlike the colour: the shader needs the flag as 1.0, and normalising would
    // turn it into 1/255.
    glVertexAttribPointer(kAdditive, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(QuadVertex),
                          at(offsetof(QuadVertex, additive)));
}

void GlRenderer::drawQuads(const DrawCommand& c) {
    // Inside a skipped target the batch is dropped; drawn, it would land in the enclosing frame.
    if (c.quadCount == 0 || m_frames.back().skip) return;
    bindTexture(c.texture);
    const GLenum src = sourceFactor(c.blend), dst = destinationFactor(c.blend);
    if (src != m_blendSrc || dst != m_blendDst) {
        glBlendFunc(src, dst);
        m_blendSrc = src;
        m_blendDst = dst;
    }
    if (m_uintIndices) {
        // Six indices of 4 bytes each make 24 bytes a quad, so a batch starting at quad 10 reads
        // from byte 240.
        const auto offset = static_cast<std::uintptr_t>(c.firstQuad) * 6 * sizeof(GLuint);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
        ++m_drawCalls;
        return;
    }
    std::size_t done = 0;
    // The index range is reused from 0 for each slice while the attributes move along. At a
    // capacity of 16383, a batch of 20000 quads takes two calls, of 16383 and 3617.
    while (done < c.quadCount) {
        const std::size_t n = std::min<std::size_t>(c.quadCount - done, m_indexCapacity);
        pointAttributes(c.firstQuad + done);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++m_drawCalls;
        done += n;
    }
}

// Restores everything that depends on the top frame, so it must run whenever a push or pop changes
// the framebuffer. The projection uniform needs m_program in use.
void GlRenderer::applyFrame() {
    const Frame& f = m_frames.back();
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glViewport(f.viewport.x, f.viewport.y, f.viewport.w, f.viewport.h);
    glUniform4f(m_uProjection, f.projection[0], f.projection[1], f.projection[2], f.projection[3]);
    applyScissor();
    applyStencilTest();
}

void GlRenderer::applyScissor() {
    const Frame& f = m_frames.back();
    if (f.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect& r = f.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
}

void GlRenderer::applyStencilTest() {
    const Frame& f = m_frames.back();
    // Also ends mask drawing: colour writes come back and the threshold returns to discarding
    // nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (m_threshold != -1) {
        m_threshold = -1;
        glUniform1f(m_uThreshold, m_threshold);
    }
    if (f.stencilDepth == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // The low bits stand for the masks in force: at depth 3 this is 7, and a pixel is drawn only
    // where bits 0, 1 and 2 are all set.
    const GLuint layers = (1u << f.stencilDepth) - 1;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(layers), layers);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlRenderer::pushScissor(const DrawCommand& c) {
    Frame& f = m_frames.back();
    const float x0 = f.viewport.x + c.rect.getMinX() * f.pixelsPerUnitX;
    const float y0 = f.viewport.y + c.rect.getMinY() * f.pixelsPerUnitY;
    const float x1 = f.viewport.x + c.rect.getMaxX() * f.pixelsPerUnitX;
    const float y1 = f.viewport.y + c.rect.getMaxY() * f.pixelsPerUnitY;
    // The edges are rounded, not the size, so two clips that share an edge meet without gap or
    // overlap. At 1.5 pixels per unit and no offset, x from 1 to 3 becomes pixels 2 to 5, a width
    // of 3.
    PixelRect r{roundPixel(std::min(x0, x1)), roundPixel(std::min(y0, y1)), 0, 0};
    r.w = std::max(0, roundPixel(std::max(x0, x1)) - r.x);
    r.h = std::max(0, roundPixel(std::max(y0, y1)) - r.y);
    // The stored rect is already the intersection, so a pop needs no recalculation. An outer clip
    // over 0 to 100 and an inner one over 80 to 150 leave 80 to 100; clips that do not meet give
    // size 0, which draws nothing.
    if (!f.scissors.empty()) {
        const PixelRect& o = f.scissors.back();
        const int left = std::max(r.x, o.x), bottom = std::max(r.y, o.y);
        const int right = std::min(r.x + r.w, o.x + o.w), top = std::min(r.y + r.h, o.y + o.h);
        r = {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    }
    f.scissors.push_back(r);
    applyScissor();
}

void GlRenderer::popScissor() {
    Frame& f = m_frames.back();
    if (f.scissors.empty()) {
        log("GL renderer: scissor popped without a push");
        return;
    }
    f.scissors.pop_back();
    applyScissor();
}

void GlRenderer::pushStencil(const DrawCommand& c) {
    Frame& f = m_frames.back();
    // The mask itself is never seen.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Masks beyond the eighth are counted, not applied, so that their pops still pair up. Their
    // shapes stay invisible because colour writes are already off, and the stencil mask of 0 keeps
    // them from marking anything.
    if (f.stencilDepth >= kStencilBits || f.stencilIgnored > 0) {
        if (f.stencilIgnored++ == 0)
            log("GL renderer: stencil masks nested too deep; drawn unclipped");
        glStencilMask(0);
        return;
    }
    const GLuint bit = 1u << f.stencilDepth;
    ++f.stencilDepth;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(c.inverted ? 0xFF : 0);
    // The clear obeys the stencil mask, so just this level's bit is reset and the enclosing masks
    // keep theirs.
    glClear(GL_STENCIL_BUFFER_BIT);
    // The test fails on purpose, and failing writes the reference value. A normal mask starts at 0
    // and sets its bit where it is drawn; an inverted one starts at 1 and clears it there. Either
    // way a set bit means that content may be drawn.
    glStencilFunc(GL_NEVER, c.inverted ? 0 : static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    // With 0.5, fragments of alpha 0.5 or less leave no mark; 1 turns into -1, which lets the
    // whole quad count.
    const float threshold = c.alphaThreshold < 1 ? c.alphaThreshold : -1;
    if (threshold != m_threshold) {
        m_threshold = threshold;
        glUniform1f(m_uThreshold, m_threshold);
    }
}

void GlRenderer::stencilDrawn() {
    // Content draws where every mask in force passes (an ignored one counts as passing).
    applyStencilTest();
}

void GlRenderer::popStencil() {
    Frame& f = m_frames.back();
    // Ignored masks are the innermost, so they are popped first. A real level's bit may stay in
    // the buffer: it is no longer tested, and the next push at that depth clears it.
    if (f.stencilIgnored > 0) {
        --f.stencilIgnored;
    } else if (f.stencilDepth > 0) {
        --f.stencilDepth;
    } else {
        log("GL renderer: stencil popped without a push");
    }
    applyStencilTest();
}

void GlRenderer::beginTarget(const DrawCommand& c) {
    Frame f;
    Texture2D* texture = c.target;
    if (!texture || texture->getImage().empty()) {
        log("GL renderer: render target without pixels; its drawing is skipped");
        // The copy keeps the enclosing clips and masks, so pushes and pops inside the skipped
        // target stay balanced and vanish with it at EndTarget.
        f = m_frames.back();
        f.skip = true;
        m_frames.push_back(f);
        return;
    }
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // Called before the framebuffer is set up, so the texture has storage of its full size when it
    // is attached.
    const GLuint handle = textureHandle(texture);
    Target& t = m_targets[texture];
    // The framebuffer and stencil are kept per texture and set up again when its size changes,
    // since both attachments must have the same dimensions.
    if (t.fbo == 0 || t.width != w || t.height != h) {
        if (t.fbo == 0) glGenFramebuffers(1, &t.fbo);
        if (t.stencil == 0) glGenRenderbuffers(1, &t.stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, t.stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.stencil);
        t.width = w;
        t.height = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("GL renderer: render target \"%s\" (%dx%d) is not usable; its drawing is skipped",
            texture->getName().c_str(), w, h);
        f = m_frames.back();
        f.skip = true;
        m_frames.push_back(f);
        // Unlike the skip above, the target's framebuffer is bound by now, so the enclosing
        // frame's has to be put back.
        applyFrame();
        return;
    }
    f.fbo = t.fbo;
    f.texture = texture;
    // The new frame starts without clips or masks: those of the enclosing frame do not reach into
    // a target.
    f.viewport = {0, 0, w, h};
    f.projection[0] = 2.0f / static_cast<float>(w);
    f.projection[1] = 2.0f / static_cast<float>(h);
    f.projection[2] = -1;
    f.projection[3] = -1;
    m_frames.push_back(f);
    applyFrame();
    // An enclosing mask may have left stencil writes off, and applyFrame does not turn them on at
    // depth 0. Without this the clear would leave old stencil bits in place.
    glStencilMask(0xFF);
    glClearStencil(0);
    if (c.clearTarget) {
        const Color4F& k = c.clearColor;
        // The target holds premultiplied colour, so red at alpha 0.5 clears to (0.5, 0, 0, 0.5).
        glClearColor(k.r * k.a, k.g * k.a, k.b * k.a, k.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        glClear(GL_STENCIL_BUFFER_BIT);
    }
}

void GlRenderer::endTarget() {
    if (m_frames.size() <= 1) {
        log("GL renderer: render target ended without a begin");
        return;
    }
    // Copied because the pop destroys the frame, while its size and texture are still needed.
    const Frame f = m_frames.back();
    m_frames.pop_back();
    if (!f.skip && f.texture) {
        Image image;
        image.width = f.viewport.w;
        image.height = f.viewport.h;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        // Reads the target's framebuffer, which stays bound until applyFrame below. The rows keep
        // GL's order, the same in which textureHandle would upload them again, so nothing is
        // flipped.
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        unpremultiply(image.pixels);
        f.texture->setImage(std::move(image));
        // The GL texture already holds these pixels.
        f.texture->backendGeneration = f.texture->getGeneration();
    }
    // Drawing goes on in the enclosing frame with its own clips and masks, also after a skipped
    // target.
    applyFrame();
}

Image GlRenderer::readSurface() const {
    const Size surface = GLView::shared().getSurfaceSize();
    Image image;
    image.width = roundPixel(surface.width);
    image.height = roundPixel(surface.height);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * image.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        // GL gives the bottom row first while the image starts at the top: in a picture 100 high,
        // row 0 is taken from row 99.
        std::memcpy(image.pixels.data() + row * y, bottomUp.data() + row * (image.height - 1 - y),
                    row);
    }
    // The surface's alpha is whatever blending left there, so the picture is made opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace engine
