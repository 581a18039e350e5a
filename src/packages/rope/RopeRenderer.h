#pragma once
// Draws the Rope on its object: every frame it rebuilds a mesh from the rope's particles (a
// tube, or chain links) into the MeshFilter on the same object, drawn by its MeshRenderer in
// the rope's colour. Adds the two when they are missing. Where nothing is drawn into pixels
// (headless runs) the mesh is built once and then only when its data is asked for.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "packages/rope/RopeMesh.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace rope {

class Rope;

class RopeRenderer : public engine::Behaviour {
    LS_COMPONENT(RopeRenderer, engine::Behaviour)
public:
    // Sides of the tube; curve samples per link of the rope.
    int sides = 8;
    int subdivisions = 3;

    // Rebuilds the mesh now (LateUpdate does it every frame something can be seen).
    void Refresh();
    // The rope's mesh as it hangs now, in this object's local space.
    const RopeMeshData& meshData();

    void VisitFields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

private:
    engine::Ref<Rope> m_Rope;
    engine::Ref<engine::MeshFilter> m_Filter;
    engine::Ref<engine::MeshRenderer> m_Renderer;
    RopeMeshData m_Data;
    std::vector<engine::Vector3> m_Local;
    engine::Color m_Applied = engine::Color::clear;
    bool m_Built = false;
    bool m_Stale = false;  // the rope moved since the last build
};

}  // namespace rope
