#pragma once
// Pages of signed-distance glyphs, packed in rows as glyphs are first asked for. The pages are
// plain CPU images; the renderer uploads a page again when its version moves. A glyph is placed
// when it is added and drawn into its page only when the pages are read, so text that nobody
// looks at (a headless run) is laid out without the cost of its distance fields.
#include <cstdint>
#include <vector>

#include "engine/render/text/FontFace.h"

namespace engine {

struct AtlasPage {
    std::vector<uint8_t> pixels;  // size * size, one channel
    uint32_t version = 1;
};

// Where a glyph sits in the atlas and how to place it, in em units (1 = the font size), y up.
struct GlyphPlacement {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v grows downwards in the page image
    uint16_t page = 0;
    bool empty = true;  // nothing to draw (space, or no outline)
};

class GlyphAtlas {
public:
    // Glyphs are rasterised at `emPixels` per em with a distance ramp of `spreadPixels`. A page
    // holds some 80 glyphs and is kept three times (here, in its texture, in the driver), so
    // pages are added as text needs them rather than made large up front.
    explicit GlyphAtlas(int pageSize = 512, int emPixels = 40, int spreadPixels = 6);

    // Packs the glyph; its placement stays valid for the atlas' life. `face` must outlive the
    // next read of the pages.
    GlyphPlacement Add(const FontFace& face, int glyph, float faceEmScale);

    int pageSize() const { return m_PageSize; }
    int emPixels() const { return m_EmPixels; }
    int spreadPixels() const { return m_Spread; }
    // Draws the glyphs added since the last read first.
    const std::vector<AtlasPage>& pages() const;
    size_t pageCount() const { return m_Pages.size(); }
    // Glyphs placed but not drawn yet.
    size_t pendingGlyphs() const { return m_Pending.size(); }

private:
    struct Pending {
        const FontFace* face;
        int glyph;
        float scale;
        size_t page;
        int x, y, width, height;
    };
    bool Reserve(int w, int h, int* x, int* y);
    void NewPage();
    void DrawPending() const;

    int m_PageSize;
    int m_EmPixels;
    int m_Spread;
    mutable std::vector<AtlasPage> m_Pages;
    mutable std::vector<Pending> m_Pending;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
};

}  // namespace engine
