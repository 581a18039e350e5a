/*
 * Lays a string out into glyphs and emits them one font page at a time. drawPartCount refreshes
 * the boxed layout and PopulatePart draws from it without checking, so the count has to be asked
 * for first. preferredSize keeps a second, unboxed layout, so measuring does not displace the
 * drawn one. Each layout is stored with a key of its inputs, and changed fields are noticed by
 * comparing keys.
 */
#include "engine/ui/Text.h"

#include "engine/render/UIGeometry.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("lineSpacing", lineSpacing);
    v.Field("alignment", alignment);
    v.Field("horizontalOverflow", horizontalOverflow);
    v.Field("verticalOverflow", verticalOverflow);
    v.Field("shadow", shadow);
    v.Field("shadowColor", shadowColor);
    v.Field("shadowDistance", shadowDistance);
}

Font* Text::resolvedFont() const {
    if (Font* f = font.get()) return f;
    // The default font is a resource look-up by path; texts ask for it several times a frame.
    if (Font* f = m_DefaultFont.get()) return f;
    Font* f = Font::Default();
    m_DefaultFont = f;
    return f;
}

// The key must hold whatever Layout reads, or a change would leave an old layout in use. The box
// and overflow modes are filled in only for boxed text, so resizing does not discard the measured
// size. Shadow settings are absent because they apply only when drawing.
Text::LayoutKey Text::KeyFor(bool inBox) const {
    LayoutKey k;
    k.text = text;
    k.font = resolvedFont();
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.alignment = alignment;
    k.inBox = inBox;
    if (inBox) {
        k.box = rectTransform()->rect();
        k.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
        k.truncate = verticalOverflow == VerticalOverflow::Truncate;
    }
    return k;
}

void Text::Layout(const LayoutKey& k, TextLayoutResult& out) {
    // Cleared before the early return, so text without a font, characters or a positive size
    // leaves an empty layout of zero size.
    out.glyphs.clear();
    out.width = out.height = 0;
    out.lineCount = 0;
    // Glyph placements stay valid for the font's life, so a kept layout never goes stale.
    Font* f = const_cast<Font*>(k.font);
    if (!f || k.text.empty() || !(k.fontSize > 0)) return;
    TextSettings s;
    s.fontSize = k.fontSize;
    s.lineSpacing = k.lineSpacing;
    s.anchor = k.alignment;
    if (k.inBox) {
        s.hasBox = true;
        s.boxX = k.box.x;
        s.boxY = k.box.y;
        s.boxWidth = k.box.width;
        s.boxHeight = k.box.height;
        s.wrap = k.wrap;
    }
    LayoutText(f->glyphs(), k.text, s, out);
    if (k.truncate) {
        // Whole lines that do not fit below the box's top are dropped, not cut in half.
        const float bottom = k.box.yMin() - k.fontSize * 0.3f;
        std::erase_if(out.glyphs, [bottom](const LaidOutGlyph& g) { return g.y0 < bottom; });
    }
}

int Text::drawPartCount() const {
    LayoutKey key = KeyFor(true);
    if (!m_HasLayout || !(key == m_LayoutKey)) {
        Layout(key, m_Layout);
        // Moved only after Layout has read it.
        m_LayoutKey = std::move(key);
        m_HasLayout = true;
    }
    Font* f = resolvedFont();
    // One part per font page; PopulatePart picks out the glyphs of its page.
    return f && !m_Layout.glyphs.empty() ? f->pageCount() : 0;
}

bool Text::PopulatePart(int part, UIMeshBuilder& b) {
    const Color c = drawColor();
    // Added before the text so that the glyphs cover it. Its alpha follows the text's: 0.5 at a
    // text alpha of 0.5 gives 0.25.
    if (shadow) {
        Color sc = shadowColor;
        sc.a *= c.a;
        AddGlyphs(b, m_Layout, part, sc, shadowDistance);
    }
    AddGlyphs(b, m_Layout, part, c);
    return b.vertexCount() > 0;
}

const Texture* Text::partTexture(int part) {
    Font* f = resolvedFont();
    return f ? f->PageTexture(part) : nullptr;
}

const Material* Text::partMaterial(int) {
    Font* f = resolvedFont();
    return f ? f->material() : nullptr;
}

// The current rect plays no part, so sizing the rect from this answer does not change the answer.
// Width and height come from one kept layout, so asking for both lays the text out once.
float Text::preferredSize(int axis) const {
    LayoutKey key = KeyFor(false);
    if (!m_HasFreeLayout || !(key == m_FreeLayoutKey)) {
        Layout(key, m_FreeLayout);
        m_FreeLayoutKey = std::move(key);
        m_HasFreeLayout = true;
    }
    return axis == 0 ? m_FreeLayout.width : m_FreeLayout.height;
}

}  // namespace engine
