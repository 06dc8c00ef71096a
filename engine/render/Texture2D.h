#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawList.h"

namespace engine {

// A picture that sprites draw from. It keeps its pixels on the CPU (straight alpha,
// RGBA, rows top to bottom); a GL backend uploads them on first use and keeps its own
// handle in `backendHandle`. A picture decoded from a file may drop its CPU pixels once
// a backend holds them (releasePixels): they are decoded again from the file when they
// are asked for, so an atlas sheet is not held twice in memory. A large picture from a
// file starts without them (createFromFile): a backend streams them from the file into
// its own copy band by band, and a run without one decodes them when they are asked for.
class Texture2D : public Ref {
public:
    // Pictures from files of at least this many texels (a 1024 × 1024 sheet, 4 MB of
    // pixels) start released (createFromFile): never whole in memory beside GL's copy.
    static constexpr long long kStreamedTexels = 1024 * 1024;

    // Autoreleased; null when the image is empty, or logged and null when its pixel buffer
    // is not width × height × 4 bytes (a backend would read past it).
    static Texture2D* createWithImage(Image image, const std::string& name = "");
    // A `width` × `height` picture that is a region of a shared sheet (an atlas) whose
    // top-left texel is (`x`, `y`). It has no pixels of its own (getImage() gives its size
    // with no pixels; copyImage() cuts them from the sheet): draw lists draw its quads from
    // `sheet`, so that pictures of one sheet batch together. The sheet is retained. Null,
    // logged, when the region does not lie inside the sheet or the sheet is itself a region.
    static Texture2D* createInSheet(int width, int height, const std::string& name,
                                    Texture2D* sheet, int x, int y);
    // Tells a sheet a rectangle that a picture will be cut from (an atlas's frame, known
    // before its pixels are read): what it holds is worked out while the sheet's texels
    // pass by once, so a picture cut there long after the sheet has left its pixels to a
    // backend needs no second read of the file. A picture cut from a rectangle it was not
    // told is learnt by reading the file again, band by band, when first asked about.
    // Rectangles not inside the sheet are ignored.
    void expectRegion(int x, int y, int width, int height);
    bool expectsRegions() const { return !m_regions.empty(); }
    // A `width` × `height` picture whose pixels are still in the file `fullPath` (its
    // source file): released from the start, nothing decoded yet. Autoreleased; null
    // when the size is empty.
    static Texture2D* createFromFile(int width, int height, const std::string& name,
                                     const std::string& fullPath);
    ~Texture2D() override;

    int getPixelsWide() const { return m_image.width; }
    int getPixelsHigh() const { return m_image.height; }
    // Size in design units (one texel is one unit).
    Size getContentSize() const {
        return {static_cast<float>(m_image.width), static_cast<float>(m_image.height)};
    }
    // Its image. Released pixels are decoded again from the file and kept (a backend
    // uploading again: a new context, another renderer).
    const Image& getImage() const;
    // Its pixels: a copy of the image, or for a picture on a sheet its region of the sheet.
    // Released pixels are decoded again for the copy only.
    Image copyImage() const;

    // The file its pixels were decoded from, unchanged since (set by the texture cache);
    // empty for pictures made in memory, render targets and pictures on a sheet.
    void setSourceFile(const std::string& fullPath);
    const std::string& getSourceFile() const { return m_sourceFile; }
    // Drops the CPU pixels of a picture that has a source file, after working out what
    // drawsNothing needs (for itself and for the pictures cut from it); false, keeping
    // them, for any other. Const like getImage: the pixels are the file's, kept as a cache.
    bool releasePixels() const;
    bool pixelsReleased() const { return m_released; }
    // For a released picture: decodes its file `bandRows` rows at a time and hands each
    // band to `sink` (first row, rows, texels that the sink may change), working out what
    // drawsNothing needs on the way; the pixels stay released. A file that is damaged
    // part way gives transparent rows from there on (logged). False, sinking nothing,
    // when the picture is not released or its file can no longer be read or has changed
    // size: the picture then holds transparent pixels of its size (logged, see getImage).
    using BandSink = std::function<void(int firstRow, int rows, std::uint8_t* texels)>;
    bool streamPixels(const BandSink& sink, int bandRows) const;
    // Replaces the pixels (render targets); backends re-upload on the next draw. A picture
    // on a sheet becomes a picture of its own, and the picture has no source file any
    // more. An image
    // whose buffer does not match its size is refused (logged).
    void setImage(Image image);
    std::uint64_t getGeneration() const { return m_generation; }
    // The file it came from, or a name given by its creator.
    const std::string& getName() const { return m_name; }

    // True when drawing it with `blend` cannot change what is below (a picture on a sheet:
    // its region of the sheet): every texel is zero
    // and the blend keeps the destination for a zero source, or every texel's alpha is
    // zero and the blend weighs the source by it. Placeholders (a unit whose body is an
    // armature keeps a blank picture) are then left out of the draw list, where they
    // would split batches. Worked out once per image.
    bool drawsNothing(const BlendFunc& blend) const;

    // A texel of opaque white amid white ones (a sheet's frame list names it): draw lists
    // draw flat colour from it, so that a colour layer joins the batch of the sheet's
    // pictures drawn just before it instead of costing a draw call of its own. Logged and
    // left unset outside the picture; new pixels (setImage) unset it.
    void setWhiteTexel(int x, int y);
    bool hasWhiteTexel() const { return m_whiteX >= 0; }
    // Moves every corner's texture coordinates to the white texel's centre.
    void toWhiteTexel(Quad& quad) const;

    // The sheet it is drawn from, or null for a picture of its own.
    const Texture2D* getSheet() const { return m_sheet; }
    // Moves texture coordinates of this picture (0..1 over the picture) to the sheet's.
    void toSheetCoordinates(Quad& quad) const;

    // Linear (true) or nearest-neighbour (false) filtering when scaled.
    void setAntiAlias(bool on) { m_antiAlias = on; }
    bool isAntiAlias() const { return m_antiAlias; }

    // Owned by the backend that set it (`backendOwner` tells backends apart; a handle of
    // another owner is stale). `backendGeneration` is the image generation last uploaded.
    mutable std::uintptr_t backendHandle = 0;
    mutable std::uint64_t backendGeneration = 0;
    mutable std::uint64_t backendOwner = 0;

    // Called (main thread) when a texture with a backend handle is destroyed, so the
    // backend can free its objects. One hook at a time; an empty function removes it.
    using BackendReleaser = std::function<void(const Texture2D&)>;
    static void setBackendReleaser(BackendReleaser releaser);
    // Called (main thread) when drawsNothing needs the pixels of a released picture that
    // the backend has not uploaded yet: a backend that streams uploads does it now and so
    // learns them without a decode of their own. One hook at a time; empty removes it.
    using BackendUploader = std::function<void(const Texture2D&)>;
    static void setBackendUploader(BackendUploader uploader);

private:
    Texture2D() = default;
    // Decodes the source file again; a file that is gone or changed size gives transparent
    // pixels of the right size (logged) and the picture no longer counts as from a file.
    Image decodeAgain() const;
    // Transparent pixels of its size for a file that cannot give them (logged).
    Image unreadable(const std::string& reason) const;
    // Makes sure drawsNothing can answer for a released picture (and the pictures cut
    // from it): through the backend's upload, a decode band by band, or without a
    // backend a whole decode that is kept.
    void learnTexels() const;
    bool texelsKnown() const;
    // Adds rows `firstRow` .. of `band` (straight RGBA of the whole width) to what
    // drawsNothing knows.
    void learnBand(const std::uint8_t* band, int firstRow, int rows) const;
    // Starts learning the picture's texels: whether all are zero or transparent, for
    // itself and for each of its regions.
    void startLearning() const;
    void learnImage(const Image& image) const;
    void scan(const Image& image, int x0, int y0) const;
    // The index of the sheet's region at this rectangle, added (not learnt yet) if new.
    std::size_t regionAt(int x, int y, int width, int height);

    // A rectangle of a sheet that pictures are cut from, and what its texels hold.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool allZero = true;
        bool allTransparent = true;
    };

    mutable Image m_image;  // pixels empty while released
    mutable std::string m_sourceFile;
    mutable bool m_released = false;
    // Of a sheet: the rectangles pictures are (to be) cut from, and how many of them are
    // not learnt since it was last read (all of them once its pixels change).
    mutable std::vector<Region> m_regions;
    mutable std::size_t m_regionsToLearn = 0;
    std::string m_name;
    Texture2D* m_sheet = nullptr;  // retained
    int m_sheetX = 0;
    int m_sheetY = 0;
    int m_whiteX = -1, m_whiteY = -1;
    std::size_t m_sheetRegion = 0;  // its rectangle among the sheet's regions
    std::uint64_t m_generation = 1;
    bool m_antiAlias = true;
    // What drawsNothing found for image generation m_scannedGeneration (0: not yet).
    mutable std::uint64_t m_scannedGeneration = 0;
    mutable bool m_allZero = false;
    mutable bool m_allTransparent = false;
};

}  // namespace engine
