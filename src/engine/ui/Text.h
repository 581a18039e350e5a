#pragma once
// A string laid out in a rect with a font (Latin, CJK and icon glyphs through the font's
// fallback faces): size, colour, alignment, wrapping and overflow, line spacing, a drop shadow.
#include <string>

#include "engine/math/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Text final : public Graphic, public ILayoutElement {
    LS_COMPONENT(Text, Graphic)
public:
    enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
    enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

    std::string text;
    Ref<Font> font;       // null: the default font
    float fontSize = 40;  // canvas units per em
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vector2 shadowDistance{2, -2};

    void VisitFields(FieldVisitor& v) override;

    // The layout in this rect's box (as last drawn), in this rect's space.
    const TextLayoutResult& layout() const { return m_Layout; }
    Font* resolvedFont() const;

    int drawPartCount() const override;
    bool PopulatePart(int part, UIMeshBuilder& b) override;
    const Texture* partTexture(int part) override;
    const Material* partMaterial(int part) override;

    float minSize(int) const override { return 0; }
    float preferredSize(int axis) const override;
    float flexibleSize(int) const override { return -1; }

private:
    // Everything a layout depends on; a layout is redone only when this changes.
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool inBox = false, wrap = false, truncate = false;
        Rect box;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey KeyFor(bool inBox) const;
    static void Layout(const LayoutKey& key, TextLayoutResult& out);

    mutable TextLayoutResult m_Layout;      // in the box, for drawing
    mutable TextLayoutResult m_FreeLayout;  // unbounded, for preferred sizes
    mutable LayoutKey m_LayoutKey, m_FreeLayoutKey;
    mutable bool m_HasLayout = false, m_HasFreeLayout = false;
    mutable Ref<Font> m_DefaultFont;
};

}  // namespace engine
