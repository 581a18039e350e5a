#pragma once
// A strip through a list of points, turned to face the camera that draws it. Width follows
// widthMultiplier times the width curve over the strip's length (start and end widths when the
// curve is empty); colour blends from the start to the end colour. BakeMesh writes the strip as
// one camera sees it into a mesh (the blade's collider and glow use this).
#include <span>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Mesh;

enum class LineAlignment { View = 0, TransformZ = 1 };
enum class LineTextureMode { Stretch = 0, Tile = 1 };

class LineRenderer : public Renderer {
    LS_COMPONENT(LineRenderer, Renderer)
public:
    int positionCount() const { return int(m_Positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return m_Positions; }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    AnimationCurve widthCurve;  // over 0..1 of the strip's length
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    // Width at a fraction (0..1) of the length.
    float WidthAt(float t) const;

    // The strip as `camera` sees it (null: the main camera, then facing -Z). Vertices are in
    // world space for world-space lines; a local line gives local vertices unless
    // useTransform asks for world ones. Normals, uvs (u along, v across) and colours included.
    void BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform = false) const;

    bool ComputeWorldBounds(Bounds& out) const override;
    void Collect(RenderContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Builds the ribbon in the line's space, facing a viewer at `eye` (or along `viewDir`).
    void Build(Mesh& mesh, Vector3 eye, Vector3 viewDir, bool orthographic, const Matrix4x4* toOutput) const;

    std::vector<Vector3> m_Positions;
};

}  // namespace engine
