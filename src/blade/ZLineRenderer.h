#pragma once
// Draws a stroke as a flat strip mesh whose width follows a curve along its length (the
// player's blade tapers at both ends this way). The strip is rebuilt in place, so a blade that
// redraws it every frame of flight allocates nothing once warm.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class MeshFilter;
class Transform;
}  // namespace engine

namespace game {

class ZLineRenderer : public engine::Behaviour {
    LS_COMPONENT(ZLineRenderer, engine::Behaviour)
public:
    // Where the strip is shown; the own mesh filter when unset.
    engine::Ref<engine::MeshFilter> meshFilter;
    // Half-width of the strip before the curve factor.
    float width = 0.3f;
    // Width multiplier over 0..1 of the strip's length.
    engine::AnimationCurve widthCurve;
    // Editor aid: points for TestRenderMesh.
    std::vector<engine::Ref<engine::Transform>> testPoses;

    // The points drawn, in world space.
    const std::vector<engine::Vector3>& poses() const { return m_Poses; }
    // The strip being shown (null before the first one, and after BeginNewRender).
    engine::Mesh* mesh() const;

    // A new stroke: no points, the shown strip destroyed, nothing shown.
    void BeginNewRender();
    // Appends a point and redraws with the base width.
    void AddPoint(const engine::Vector3& pos);
    // Takes the points and redraws with `renderWidth`.
    void SetPoses(const std::vector<engine::Vector3>& poses, float renderWidth);
    // Editor aid: draws the strip through testPoses.
    void TestRenderMesh();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Builds the strip through the points relative to this object, or logs and shows nothing
    // for fewer than two points.
    void GenLineMesh(const std::vector<engine::Vector3>& poses, float renderWidth);
    engine::MeshFilter* ResolveFilter();
    void DropMesh();

    std::vector<engine::Vector3> m_Poses;
    engine::Ref<engine::Mesh> m_Mesh;
    std::vector<engine::Vector3> m_Vertices;
    std::vector<engine::Vector3> m_Normals;
    std::vector<int> m_Indices;
    std::vector<engine::Vector2> m_UVs;
};

}  // namespace game
