#pragma once
// One TrueType face (a .ttf, or one font of a .ttc collection), mapped from its file or held in
// memory. Answers glyph
// lookups and metrics and rasterises signed-distance glyphs; the atlas above it caches those.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class MappedFile;

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // Offset of the bitmap's top-left corner from the pen position, in pixels, y down.
    int xOffset = 0;
    int yOffset = 0;
    std::vector<uint8_t> pixels;  // width * height, one byte a pixel
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null with `error` set when the file is missing, not a font, or the collection has no
    // face at `index`.
    static std::unique_ptr<FontFace> LoadFile(const std::string& path, int index, std::string* error);
    static std::unique_ptr<FontFace> FromMemory(std::vector<uint8_t> data, int index, std::string* error,
                                                const std::string& label = "<memory>");

    // 0 when the face has no glyph for the code point.
    int FindGlyph(char32_t codepoint) const;

    // Font units to pixels for a line height (ascent - descent) of `pixels`.
    float ScaleForPixelHeight(float pixels) const;
    // Font units to pixels for an em of `pixels`: what keeps mixed faces the same size.
    float ScaleForEm(float pixels) const;
    // In font units; descent is negative.
    int ascent() const { return m_Ascent; }
    int descent() const { return m_Descent; }
    int lineGap() const { return m_LineGap; }

    struct HMetrics {
        int advance = 0;
        int leftSideBearing = 0;
    };
    HMetrics GlyphHMetrics(int glyph) const;
    // Font units; negative moves the pair closer.
    int KernAdvance(int glyph1, int glyph2) const;
    bool hasKerning() const { return m_HasKerning; }

    // A distance field: 128 on the outline, +-`spreadPixels` across the ramp. Empty for blank
    // glyphs (space).
    GlyphBitmap RasterizeSdf(int glyph, float scale, int spreadPixels) const;
    // The size and offset RasterizeSdf gives the same glyph, without its pixels: the cost of the
    // field lies in drawing it, not in placing it.
    GlyphBitmap MeasureSdf(int glyph, float scale, int spreadPixels) const;

    const std::string& label() const { return m_Label; }

private:
    bool HasGlyph(int glyph) const;
    FontFace() = default;
    // Checks the bytes (already owned by the face) and opens the face on them.
    static std::unique_ptr<FontFace> Open(std::unique_ptr<FontFace> face, int index, std::string* error);
    struct Info;
    // One of the two holds the bytes; m_Data points into it.
    std::unique_ptr<MappedFile> m_File;
    std::vector<uint8_t> m_Memory;
    std::span<const uint8_t> m_Data;
    std::unique_ptr<Info> m_Info;
    std::string m_Label;
    int m_Ascent = 0;
    int m_Descent = 0;
    int m_LineGap = 0;
    bool m_HasKerning = false;
};

}  // namespace engine
