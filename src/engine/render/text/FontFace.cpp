#include "engine/render/text/FontFace.h"

#include <cstring>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::~FontFace() = default;

namespace {

uint32_t ReadU32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}
uint16_t ReadU16(const std::vector<uint8_t>& d, size_t at) { return uint16_t((d[at] << 8) | d[at + 1]); }

// stb_truetype trusts its input; check the table directory ourselves so that a truncated or
// foreign file is refused instead of read out of bounds.
bool TablesInBounds(const std::vector<uint8_t>& d, size_t offset, std::string* why) {
    if (offset + 12 > d.size()) {
        *why = "truncated header";
        return false;
    }
    const uint16_t tables = ReadU16(d, offset + 4);
    if (offset + 12 + size_t(tables) * 16 > d.size()) {
        *why = "truncated table directory";
        return false;
    }
    for (uint16_t i = 0; i < tables; ++i) {
        const size_t rec = offset + 12 + size_t(i) * 16;
        const uint64_t start = ReadU32(d, rec + 8);
        const uint64_t length = ReadU32(d, rec + 12);
        if (start + length > d.size()) {
            *why = "a table runs past the end of the file";
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::LoadFile(const std::string& path, int index, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font file " + path;
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(data), index, error, path);
}

std::unique_ptr<FontFace> FontFace::FromMemory(std::vector<uint8_t> data, int index, std::string* error,
                                               const std::string& label) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontFace> {
        if (error) *error = label + ": " + why;
        return nullptr;
    };
    if (data.size() < 12) return fail("not a font file (too short)");
    if (index < 0) return fail("negative face index");
    const bool collection = std::memcmp(data.data(), "ttcf", 4) == 0;
    if (collection) {
        if (data.size() < 16) return fail("truncated collection header");
        const uint32_t count = ReadU32(data, 8);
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
    if (!TablesInBounds(data, size_t(offset), &why)) return fail(why);

    std::unique_ptr<FontFace> face(new FontFace());
    face->m_Data = std::move(data);
    face->m_Info = std::make_unique<Info>();
    face->m_Label = label;
    if (!stbtt_InitFont(&face->m_Info->font, face->m_Data.data(), offset)) {
        return fail("missing required font tables");
    }
    stbtt_GetFontVMetrics(&face->m_Info->font, &face->m_Ascent, &face->m_Descent, &face->m_LineGap);
    if (face->m_Ascent - face->m_Descent <= 0) return fail("bad vertical metrics");
    face->m_HasKerning = face->m_Info->font.kern != 0 || face->m_Info->font.gpos != 0;
    return face;
}

int FontFace::FindGlyph(char32_t codepoint) const {
    if (codepoint > 0x10FFFF) return 0;
    return stbtt_FindGlyphIndex(&m_Info->font, int(codepoint));
}

float FontFace::ScaleForPixelHeight(float pixels) const {
    return stbtt_ScaleForPixelHeight(&m_Info->font, pixels);
}

float FontFace::ScaleForEm(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(&m_Info->font, pixels);
}

FontFace::HMetrics FontFace::GlyphHMetrics(int glyph) const {
    HMetrics m;
    stbtt_GetGlyphHMetrics(&m_Info->font, glyph, &m.advance, &m.leftSideBearing);
    return m;
}

int FontFace::KernAdvance(int glyph1, int glyph2) const {
    if (!m_HasKerning) return 0;
    return stbtt_GetGlyphKernAdvance(&m_Info->font, glyph1, glyph2);
}

GlyphBitmap FontFace::RasterizeSdf(int glyph, float scale, int spreadPixels) const {
    GlyphBitmap out;
    if (stbtt_IsGlyphEmpty(&m_Info->font, glyph)) return out;
    const float distScale = 128.0f / float(spreadPixels);
    unsigned char* bitmap = stbtt_GetGlyphSDF(&m_Info->font, scale, glyph, spreadPixels, 128, distScale,
                                              &out.width, &out.height, &out.xOffset, &out.yOffset);
    if (!bitmap) return GlyphBitmap{};
    out.pixels.assign(bitmap, bitmap + size_t(out.width) * size_t(out.height));
    stbtt_FreeSDF(bitmap, nullptr);
    return out;
}

}  // namespace engine
