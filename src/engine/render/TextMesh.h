#pragma once
// Text in the world, in the object's XY plane, read from -Z like a quad. One em is
// characterSize units (times fontSize / 10 when a font size is given); anchor is the point of
// the text block at the object's origin, alignment lines the lines up within the block.
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/TextLayout.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
    LS_COMPONENT(TextMesh, Renderer)
public:
    std::string text;
    Ref<Font> font;  // null: Font::Default()
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white;

    // The laid-out text (in local units), rebuilt when any setting above changed.
    const TextLayoutResult& layout();

    bool ComputeWorldBounds(Bounds& out) const override;
    void Collect(RenderContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

private:
    Font* CurrentFont() const;
    bool Rebuild();

    TextLayoutResult m_Layout;
    Mesh m_Mesh;  // one sub-mesh per atlas page
    // What the layout was made from.
    std::string m_BuiltText;
    const Font* m_BuiltFont = nullptr;
    float m_BuiltEm = -1, m_BuiltSpacing = -1;
    TextAnchor m_BuiltAnchor = TextAnchor::UpperLeft;
    TextAlignment m_BuiltAlignment = TextAlignment::Left;
    Color m_BuiltColor;
    size_t m_BuiltPages = 0;
};

}  // namespace engine
