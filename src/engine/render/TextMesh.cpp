/*
 * Lays out a string with a font and keeps the glyph quads in one mesh, split into a sub-mesh per
 * atlas page so that each page is drawn with its own texture. The layout getter, the bounds query
 * and Collect go through the same Rebuild, which returns early while the settings match those of
 * the last build. Without a font Rebuild returns false and leaves the previous layout and mesh
 * alone.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/UIGeometry.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

Font* TextMesh::CurrentFont() const {
    if (Font* f = font.get()) return f;
    return Font::Default();
}

bool TextMesh::Rebuild() {
    Font* f = CurrentFont();
    if (!f) return false;
    // A font size of 20 with characterSize 1 gives an em of 2 units; a font size of 0 leaves the
    // em at characterSize.
    const float em = characterSize * (fontSize > 0 ? float(fontSize) * 0.1f : 1.0f);
    // The page count belongs to the key because other text using the same font can add pages, and
    // Collect indexes the sub-meshes by the font's current page count.
    if (f == m_BuiltFont && text == m_BuiltText && em == m_BuiltEm && lineSpacing == m_BuiltSpacing &&
        anchor == m_BuiltAnchor && alignment == m_BuiltAlignment && color == m_BuiltColor &&
        size_t(f->pageCount()) == m_BuiltPages)
        return true;
    TextSettings st;
    st.fontSize = em;
    st.lineSpacing = lineSpacing;
    st.anchor = anchor;
    st.lineAlignment = int(alignment);
    LayoutText(f->glyphs(), text, st, m_Layout);
    // Laying out may have added pages; build one sub-mesh per page.
    const int pages = f->pageCount();
    // Shared by the text meshes of a thread to keep its capacity between builds, so it has to be
    // cleared before use.
    thread_local UIMeshBuilder scratch;
    UIMeshBuilder& builder = scratch;
    builder.Clear();
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (int p = 0; p < pages; ++p) {
        const uint32_t first = uint32_t(builder.indices.size());
        AddGlyphs(builder, m_Layout, p, color);
        ranges.emplace_back(first, uint32_t(builder.indices.size()) - first);
    }
    m_Mesh.Clear();
    m_Mesh.SetSubMeshCount(std::max(pages, 1));
    m_Mesh.SetVertices(builder.positions);
    m_Mesh.SetUVs(0, builder.uvs);
    m_Mesh.SetColors(builder.colors);
    for (int p = 0; p < pages; ++p) {
        const auto [first, count] = ranges[size_t(p)];
        m_Mesh.SetTriangles(std::span<const uint32_t>(builder.indices.data() + first, count), p, false);
    }
    // The bounds are worked out once here, after the last sub-mesh is in place.
    m_Mesh.RecalculateBounds();
    m_BuiltFont = f;
    m_BuiltText = text;
    m_BuiltEm = em;
    m_BuiltSpacing = lineSpacing;
    m_BuiltAnchor = anchor;
    m_BuiltAlignment = alignment;
    m_BuiltColor = color;
    m_BuiltPages = size_t(pages);
    return true;
}

const TextLayoutResult& TextMesh::layout() {
    Rebuild();
    return m_Layout;
}

bool TextMesh::ComputeWorldBounds(Bounds& out) const {
    // Bounds of the last build; Collect rebuilds first when the text changed.
    if (text.empty()) return false;
    const_cast<TextMesh*>(this)->Rebuild();
    if (m_Mesh.vertexCount() == 0) return false;
    out = TransformBounds(transform()->localToWorldMatrix(), m_Mesh.bounds());
    return true;
}

void TextMesh::Collect(RenderContext& ctx) {
    Font* f = CurrentFont();
    if (!f || !Rebuild()) return;
    Material* mat = sharedMaterial() ? sharedMaterial() : f->material();
    const Matrix4x4& model = transform()->localToWorldMatrix();
    const Vector3 center = model.MultiplyPoint3x4(m_Mesh.bounds().center);
    for (int p = 0; p < f->pageCount(); ++p) {
        // A page of the font may hold no glyph of this text.
        if (m_Mesh.GetIndices(p).empty()) continue;
        ctx.Add(&m_Mesh, p, mat, model, center, sortingOrder(), f->PageTexture(p));
    }
}

void TextMesh::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("characterSize", characterSize);
    v.Field("lineSpacing", lineSpacing);
    v.Field("anchor", anchor);
    v.Field("alignment", alignment);
    v.Field("color", color);
}

}  // namespace engine
