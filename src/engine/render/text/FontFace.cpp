/*
 * Opens a TrueType face from a mapped file or a memory buffer and answers glyph, metric and
 * distance-field queries through stb_truetype. Both loaders first give the bytes to the face and
 * then pass it to Open, which runs the fontcheck tests before the library parses anything. The
 * Layout from that check is kept beside the library's font record, since later calls use it to
 * limit glyph numbers and to check an outline before it is read. The bytes must stay in place as
 * long as the face lives, because the library reads from them on each query.
 */
#include "engine/render/text/FontFace.h"

#include <algorithm>
#include <cstring>

#include "engine/core/MappedFile.h"
#include "engine/render/text/FontCheck.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

struct FontFace::Info {
    stbtt_fontinfo font{};
    fontcheck::Layout layout;
};

// Defined here because destroying the unique_ptr members needs the full types of Info and
// MappedFile, which the header only declares.
FontFace::~FontFace() = default;

namespace {

uint32_t ReadU32(std::span<const uint8_t> d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// Glyph bitmaps larger than an atlas page come only from damaged metrics, and the distance
// field costs a pass over the outline per pixel: both are bounded so that a damaged font cannot
// stall the game.
constexpr int kMaxGlyphPixels = 1024;
// At the full 1024 by 1024 pixels this leaves room for 64 outline vertices; smaller bitmaps may
// have proportionally more.
constexpr int64_t kMaxDistanceFieldWork = int64_t{1} << 26;

}  // namespace

std::unique_ptr<FontFace> FontFace::LoadFile(const std::string& path, int index, std::string* error) {
    std::string readError;
    auto file = MappedFile::Open(path, &readError);
    if (!file) {
        if (error) *error = "cannot open font file " + path + " (" + readError + ")";
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace());
    // Taken before the move, which leaves file null.
    face->m_Data = file->bytes();
    face->m_File = std::move(file);
    face->m_Label = path;
    return Open(std::move(face), index, error);
}

std::unique_ptr<FontFace> FontFace::FromMemory(std::vector<uint8_t> data, int index, std::string* error,
                                               const std::string& label) {
    std::unique_ptr<FontFace> face(new FontFace());
    face->m_Memory = std::move(data);
    // The view has to be made from the member after the move. Later only the pointer to the face
    // moves, so the vector and its buffer stay where they are.
    face->m_Data = face->m_Memory;
    face->m_Label = label;
    return Open(std::move(face), index, error);
}

// Holds the only pointer to the face, so each failing return also frees it together with its
// bytes.
std::unique_ptr<FontFace> FontFace::Open(std::unique_ptr<FontFace> face, int index, std::string* error) {
    const std::span<const uint8_t> data = face->m_Data;
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontFace> {
        if (error) *error = face->m_Label + ": " + why;
        return nullptr;
    };
    if (data.size() < 12) return fail("not a font file (too short)");
    if (index < 0) return fail("negative face index");
    const bool collection = std::memcmp(data.data(), "ttcf", 4) == 0;
    if (collection) {
        if (data.size() < 16) return fail("truncated collection header");
        const uint32_t count = ReadU32(data, 8);
        // The header is 12 bytes with the face count at 8, then a 4-byte offset for each face. An
        // empty collection passes here and fails the index test below.
        if (uint64_t(12) + uint64_t(count) * 4 > data.size()) return fail("truncated collection header");
        if (uint32_t(index) >= count) {
            return fail("the collection has " + std::to_string(count) + " faces, no face " +
                        std::to_string(index));
        }
    } else if (index != 0) {
        return fail("not a collection, face " + std::to_string(index) + " does not exist");
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), index);
    if (offset < 0) return fail("not a TrueType or OpenType font");
    std::string why;
    fontcheck::Layout layout;
    // Has to come before stbtt_InitFont, which follows the table offsets without knowing the size
    // of the data.
    if (!fontcheck::CheckFace(data, size_t(offset), &layout, &why)) return fail(why);

    face->m_Info = std::make_unique<Info>();
    face->m_Info->layout = layout;
    if (!stbtt_InitFont(&face->m_Info->font, data.data(), offset)) {
        return fail("missing required font tables");
    }
    // The pair table is read only when it holds what its header promises.
    if (!layout.kernUsable) face->m_Info->font.kern = 0;
    stbtt_GetFontVMetrics(&face->m_Info->font, &face->m_Ascent, &face->m_Descent, &face->m_LineGap);
    // This difference is the divisor in ScaleForPixelHeight. Descent is normally negative: 800 and
    // -200 give a height of 1000.
    if (face->m_Ascent - face->m_Descent <= 0) return fail("bad vertical metrics");
    // Evaluated after the pair table may have been dropped, so an unusable one does not count as
    // kerning.
    face->m_HasKerning = face->m_Info->font.kern != 0 || face->m_Info->font.gpos != 0;
    return face;
}

int FontFace::FindGlyph(char32_t codepoint) const {
    // Beyond the last Unicode code point; the test also keeps the cast to int from turning
    // negative.
    if (codepoint > 0x10FFFF) return 0;
    const int glyph = stbtt_FindGlyphIndex(&m_Info->font, int(codepoint));
    // A character map may name glyphs the font does not have.
    return glyph >= 0 && glyph < m_Info->layout.numGlyphs ? glyph : 0;
}

bool FontFace::HasGlyph(int glyph) const {
    return glyph >= 0 && glyph < m_Info->layout.numGlyphs;
}

float FontFace::ScaleForPixelHeight(float pixels) const {
    return stbtt_ScaleForPixelHeight(&m_Info->font, pixels);
}

float FontFace::ScaleForEm(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(&m_Info->font, pixels);
}

FontFace::HMetrics FontFace::GlyphHMetrics(int glyph) const {
    HMetrics m;
    // An unknown glyph gets zero advance and bearing.
    if (!HasGlyph(glyph)) return m;
    stbtt_GetGlyphHMetrics(&m_Info->font, glyph, &m.advance, &m.leftSideBearing);
    return m;
}

int FontFace::KernAdvance(int glyph1, int glyph2) const {
    if (!m_HasKerning || !HasGlyph(glyph1) || !HasGlyph(glyph2)) return 0;
    return stbtt_GetGlyphKernAdvance(&m_Info->font, glyph1, glyph2);
}

GlyphBitmap FontFace::MeasureSdf(int glyph, float scale, int spreadPixels) const {
    GlyphBitmap out;
    // A damaged outline is drawn as nothing rather than read past its data.
    if (!fontcheck::CheckGlyph(m_Data, m_Info->layout, glyph)) return out;
    if (stbtt_IsGlyphEmpty(&m_Info->font, glyph)) return out;
    // Written as a negation so that a NaN scale is rejected too.
    if (!(scale > 0.0f) || spreadPixels <= 0 || spreadPixels > kMaxGlyphPixels) return out;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m_Info->font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x0 == x1 || y0 == y1) return out;  // no ink at this size: no field either
    // The spread is added on both sides: a box 20 pixels wide with a spread of 4 gives 28. In 64
    // bits, extreme box corners cannot overflow the sum.
    const int64_t width = int64_t(x1) - x0 + 2 * int64_t(spreadPixels);
    const int64_t height = int64_t(y1) - y0 + 2 * int64_t(spreadPixels);
    if (width <= 0 || height <= 0 || width > kMaxGlyphPixels || height > kMaxGlyphPixels) return out;
    stbtt_vertex* outline = nullptr;
    const int64_t vertices = stbtt_GetGlyphShape(&m_Info->font, glyph, &outline);
    // Only the vertex count is wanted, as the measure of work per pixel.
    stbtt_FreeShape(&m_Info->font, outline);
    if (width * height * std::max<int64_t>(vertices, 1) > kMaxDistanceFieldWork) return out;
    out.width = int(width);
    out.height = int(height);
    out.xOffset = x0 - spreadPixels;
    out.yOffset = y0 - spreadPixels;
    return out;
}

GlyphBitmap FontFace::RasterizeSdf(int glyph, float scale, int spreadPixels) const {
    // Applies all the checks and limits of MeasureSdf first; a width of zero means blank or
    // refused.
    if (MeasureSdf(glyph, scale, spreadPixels).width == 0) return GlyphBitmap{};
    GlyphBitmap out;
    // The value falls by this much per pixel, reaching 0 at the full spread outside the outline: a
    // spread of 8 gives 16 a pixel, and 128 - 8 * 16 = 0.
    const float distScale = 128.0f / float(spreadPixels);
    unsigned char* bitmap = stbtt_GetGlyphSDF(&m_Info->font, scale, glyph, spreadPixels, 128, distScale,
                                              &out.width, &out.height, &out.xOffset, &out.yOffset);
    if (!bitmap) return GlyphBitmap{};
    // Copied because the library allocated the buffer and must free it.
    out.pixels.assign(bitmap, bitmap + size_t(out.width) * size_t(out.height));
    stbtt_FreeSDF(bitmap, nullptr);
    return out;
}

}  // namespace engine
