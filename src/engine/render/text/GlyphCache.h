#pragma once
// A chain of faces (main face first, then fallbacks such as a CJK face) behind one glyph lookup,
// with every glyph rasterised into the atlas the first time it is asked for.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/text/FontFace.h"
#include "engine/render/text/GlyphAtlas.h"

namespace engine {

struct Glyph {
    GlyphPlacement placement;
    float advance = 0;  // em units
    uint16_t face = 0;
    int index = 0;  // glyph index in that face; 0 is the face's "missing" box
};

class GlyphCache {
public:
    explicit GlyphCache(std::vector<std::unique_ptr<FontFace>> faces);

    // The first face with the character; the main face's missing-glyph box when none has it.
    const Glyph& Get(char32_t codepoint);
    bool HasCharacter(char32_t codepoint) const;
    // Em units, between two glyphs of the same face.
    float Kerning(const Glyph& left, const Glyph& right) const;

    // Em units, from the main face.
    float ascent() const { return m_Ascent; }
    float descent() const { return m_Descent; }
    float lineHeight() const { return m_LineHeight; }

    const GlyphAtlas& atlas() const { return m_Atlas; }
    size_t faceCount() const { return m_Faces.size(); }
    const FontFace& face(size_t i) const { return *m_Faces[i]; }

private:
    Glyph Make(char32_t codepoint);

    std::vector<std::unique_ptr<FontFace>> m_Faces;
    std::vector<float> m_EmScale;
    GlyphAtlas m_Atlas;
    std::array<Glyph, 128> m_Ascii{};
    std::array<bool, 128> m_AsciiReady{};
    std::unordered_map<char32_t, Glyph> m_Other;
    float m_Ascent = 0.8f, m_Descent = -0.2f, m_LineHeight = 1.2f;
};

}  // namespace engine
