#pragma once
// Draws the MeshFilter's mesh on the same object: sub-mesh i with material i.
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    LS_COMPONENT(MeshRenderer, Renderer)
public:
    bool ComputeWorldBounds(Bounds& out) const override;
    void Collect(RenderContext& ctx) override;

private:
    const Mesh* CurrentMesh() const;

    mutable Ref<MeshFilter> m_Filter;
    // World bounds, recomputed when the transform or the mesh changes.
    mutable Bounds m_WorldBounds;
    mutable uint64_t m_BoundsTransformVersion = 0;
    mutable uint32_t m_BoundsMeshVersion = 0;
    mutable int m_BoundsMeshId = 0;
};

}  // namespace engine
