/*
 * Packs glyph boxes left to right on shelves of square pages and puts off the drawing. Add
 * measures a glyph, reserves its room and queues it, so its texture coordinates are final at once;
 * pages() later rasterises the queue into the reserved rectangles. Page list and queue are mutable
 * because that drawing happens behind a const read.
 */
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Keeps bilinear samples of neighbours apart.
constexpr int kGutter = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int emPixels, int spreadPixels)
    : m_PageSize(std::max(64, pageSize)),
      m_EmPixels(std::max(8, emPixels)),
      m_Spread(std::max(1, spreadPixels)) {}

void GlyphAtlas::NewPage() {
    AtlasPage page;
    page.pixels.assign(size_t(m_PageSize) * size_t(m_PageSize), 0);
    m_Pages.push_back(std::move(page));
    m_ShelfX = kGutter;
    m_ShelfY = kGutter;
    m_ShelfHeight = 0;
}

// Placement only moves forward: a full shelf or page is not searched again. On a fresh page a box
// 40 wide lands at x = 1 and moves the shelf to 42, one gutter past its right edge.
bool GlyphAtlas::Reserve(int w, int h, int* x, int* y) {
    if (w + 2 * kGutter > m_PageSize || h + 2 * kGutter > m_PageSize) return false;
    if (m_Pages.empty()) NewPage();
    if (m_ShelfX + w + kGutter > m_PageSize) {
        m_ShelfY += m_ShelfHeight + kGutter;
        m_ShelfX = kGutter;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h + kGutter > m_PageSize) NewPage();
    *x = m_ShelfX;
    *y = m_ShelfY;
    m_ShelfX += w + kGutter;
    m_ShelfHeight = std::max(m_ShelfHeight, h);
    return true;
}

GlyphPlacement GlyphAtlas::Add(const FontFace& face, int glyph, float faceEmScale) {
    GlyphPlacement p;
    const float scale = faceEmScale * float(m_EmPixels);
    const GlyphBitmap box = face.MeasureSdf(glyph, scale, m_Spread);
    if (box.width <= 0 || box.height <= 0) return p;
    int x = 0, y = 0;
    if (!Reserve(box.width, box.height, &x, &y)) return p;  // larger than a page: drawn as blank
    // Reserve places boxes on the last page only, so size() - 1 is the page just used.
    m_Pending.push_back({&face, glyph, scale, m_Pages.size() - 1, x, y, box.width, box.height});
    const float inv = 1.0f / float(m_EmPixels);
    p.x0 = float(box.xOffset) * inv;
    p.x1 = float(box.xOffset + box.width) * inv;
    // Bitmap offsets run downwards and the quad runs upwards, so both edges are negated and
    // swapped. With 40 pixels per em, yOffset -30 and height 40 give y0 = -0.25 and y1 = 0.75.
    p.y0 = -float(box.yOffset + box.height) * inv;
    p.y1 = -float(box.yOffset) * inv;
    const float invPage = 1.0f / float(m_PageSize);
    p.u0 = float(x) * invPage;
    p.u1 = float(x + box.width) * invPage;
    p.v0 = float(y) * invPage;
    p.v1 = float(y + box.height) * invPage;
    p.page = uint16_t(m_Pages.size() - 1);
    p.empty = false;
    return p;
}

const std::vector<AtlasPage>& GlyphAtlas::pages() const {
    if (!m_Pending.empty()) DrawPending();
    return m_Pages;
}

void GlyphAtlas::DrawPending() const {
    for (const Pending& g : m_Pending) {
        const GlyphBitmap bmp = g.face->RasterizeSdf(g.glyph, g.scale, m_Spread);
        // The field has the size it was measured at; a face that disagrees draws no more than
        // the room kept for it.
        const int w = std::min(bmp.width, g.width), h = std::min(bmp.height, g.height);
        AtlasPage& page = m_Pages[g.page];
        for (int row = 0; row < h; ++row) {
            std::memcpy(&page.pixels[size_t(g.y + row) * size_t(m_PageSize) + size_t(g.x)],
                        &bmp.pixels[size_t(row) * size_t(bmp.width)], size_t(std::max(w, 0)));
        }
        ++page.version;
    }
    m_Pending.clear();
}

}  // namespace engine
