/*
 * Turns a code point into a glyph whose metrics are scaled to em units and whose image has room in
 * the atlas. Get answers from a flat table for ASCII and a map for the rest, and calls Make on a
 * miss, which walks the faces in order and adds the glyph to the atlas.
 */
#include "engine/render/text/GlyphCache.h"

namespace engine {

GlyphCache::GlyphCache(std::vector<std::unique_ptr<FontFace>> faces) : m_Faces(std::move(faces)) {
    for (const auto& f : m_Faces) m_EmScale.push_back(f->ScaleForEm(1.0f));
    if (!m_Faces.empty()) {
        const FontFace& main = *m_Faces[0];
        const float s = m_EmScale[0];
        m_Ascent = float(main.ascent()) * s;
        m_Descent = float(main.descent()) * s;
        m_LineHeight = float(main.ascent() - main.descent() + main.lineGap()) * s;
    }
}

bool GlyphCache::HasCharacter(char32_t codepoint) const {
    for (const auto& f : m_Faces) {
        if (f->FindGlyph(codepoint) != 0) return true;
    }
    return false;
}

Glyph GlyphCache::Make(char32_t codepoint) {
    Glyph g;
    if (m_Faces.empty()) return g;
    size_t faceIndex = 0;
    int index = 0;
    // When no face matches, index ends at 0 and faceIndex was never moved, which selects the main
    // face's missing box.
    for (size_t i = 0; i < m_Faces.size(); ++i) {
        index = m_Faces[i]->FindGlyph(codepoint);
        if (index != 0) {
            faceIndex = i;
            break;
        }
    }
    const FontFace& face = *m_Faces[faceIndex];
    g.face = uint16_t(faceIndex);
    g.index = index;
    g.advance = float(face.GlyphHMetrics(index).advance) * m_EmScale[faceIndex];
    g.placement = m_Atlas.Add(face, index, m_EmScale[faceIndex]);
    return g;
}

const Glyph& GlyphCache::Get(char32_t codepoint) {
    if (codepoint < 128) {
        if (!m_AsciiReady[codepoint]) {
            m_Ascii[codepoint] = Make(codepoint);
            m_AsciiReady[codepoint] = true;
        }
        return m_Ascii[codepoint];
    }
    auto it = m_Other.find(codepoint);
    if (it != m_Other.end()) return it->second;
    // References into an unordered_map survive rehashing, so the glyph pointers LayoutText holds
    // stay good while later characters are added.
    return m_Other.emplace(codepoint, Make(codepoint)).first->second;
}

float GlyphCache::Kerning(const Glyph& left, const Glyph& right) const {
    // Glyph indices mean something only within their own face, so a pair across two faces gets no
    // kerning.
    if (left.face != right.face || m_Faces.empty()) return 0.0f;
    const FontFace& face = *m_Faces[left.face];
    if (!face.hasKerning()) return 0.0f;
    return float(face.KernAdvance(left.index, right.index)) * m_EmScale[left.face];
}

}  // namespace engine
