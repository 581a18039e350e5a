// Font files: opened as a face, then the lookups text layout makes and the distance-field
// rasterisation of the glyph atlas, for a few characters.
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/text/FontFace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto face = engine::FontFace::FromMemory(std::vector<uint8_t>(data, data + size), 0, &error, "fuzz.ttf");
    if (!face) return 0;
    const float scale = face->ScaleForPixelHeight(32.0f);
    int previous = 0;
    for (char32_t c : {U'A', U'g', U'0', U' ', U'\u4e2d', U'\U0001F600'}) {
        const int glyph = face->FindGlyph(c);
        (void)face->GlyphHMetrics(glyph);
        (void)face->KernAdvance(previous, glyph);
        (void)face->RasterizeSdf(glyph, scale, 4);
        previous = glyph;
    }
    return 0;
}
