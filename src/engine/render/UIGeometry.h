#pragma once
// Vertex building for screen-aligned quads: plain, 9-slice and filled images, and laid-out
// glyphs. The UI toolkit fills a builder per batch and hands the mesh to the renderer; world
// text uses the same glyph path. Rectangles are in the caller's units, y up.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Mesh;
struct TextLayoutResult;

class UIMeshBuilder {
public:
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    void Clear();
    size_t vertexCount() const { return positions.size(); }
    // Corners bottom-left, top-left, top-right, bottom-right; front face towards -Z.
    void AddQuad(const Vector3 corners[4], const Vector2 uv[4], Color color);
    void AddRectQuad(const Rect& r, const Rect& uv, Color color, float z = 0);
    // Into mesh (cleared first), as sub-mesh 0.
    void FillMesh(Mesh& mesh) const;
    // True when mesh holds exactly what FillMesh would put there (it can then be kept as is,
    // and its GPU copy with it).
    bool Matches(const Mesh& mesh) const;
};

void AddSimpleImage(UIMeshBuilder& b, const Rect& rect, const Rect& uv, Color color, float z = 0);

// Corners keep their size (borders in sprite pixels times `borderScale` rect units per pixel),
// edges stretch; when the rect is smaller than the two borders they shrink in proportion.
void AddSlicedImage(UIMeshBuilder& b, const Rect& rect, const Rect& uv, Vector4 borderPixels,
                    Vector2 spritePixels, float borderScale, Color color, bool fillCenter = true,
                    float z = 0);

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// fillAmount 0..1. Origins: horizontal 0 left / 1 right; vertical 0 bottom / 1 top; radial90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; radial180 and radial360 0 bottom,
// 1 left (360: right), 2 top, 3 right (360: left).
void AddFilledImage(UIMeshBuilder& b, const Rect& rect, const Rect& uv, FillMethod method, int origin,
                    float fillAmount, bool clockwise, Color color, float z = 0);

// The glyphs of one atlas page, offset by `origin`.
void AddGlyphs(UIMeshBuilder& b, const TextLayoutResult& layout, int page, Color color, Vector2 origin = {},
               float z = 0);

}  // namespace engine
