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
    return Font::Default();
}

void Text::Layout(bool inBox) const {
    m_Layout.glyphs.clear();
    m_Layout.width = m_Layout.height = 0;
    m_Layout.lineCount = 0;
    Font* f = resolvedFont();
    if (!f || text.empty() || !(fontSize > 0)) return;
    TextSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.anchor = alignment;
    if (inBox) {
        Rect r = rectTransform()->rect();
        s.hasBox = true;
        s.boxX = r.x;
        s.boxY = r.y;
        s.boxWidth = r.width;
        s.boxHeight = r.height;
        s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    }
    LayoutText(f->glyphs(), text, s, m_Layout);
    if (inBox && verticalOverflow == VerticalOverflow::Truncate) {
        // Whole lines that do not fit below the box's top are dropped, not cut in half.
        const float bottom = rectTransform()->rect().yMin() - fontSize * 0.3f;
        std::erase_if(m_Layout.glyphs, [bottom](const LaidOutGlyph& g) { return g.y0 < bottom; });
    }
}

int Text::drawPartCount() const {
    Layout(true);
    Font* f = resolvedFont();
    return f && !m_Layout.glyphs.empty() ? f->pageCount() : 0;
}

bool Text::PopulatePart(int part, UIMeshBuilder& b) {
    const Color c = drawColor();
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

float Text::preferredSize(int axis) const {
    Layout(false);
    return axis == 0 ? m_Layout.width : m_Layout.height;
}

}  // namespace engine
