#pragma once
// Base of everything drawn: materials, enabled, sorting, world bounds for culling. A renderer
// takes part while it is enabled on an active object; the render system asks it to add its
// draws for each camera whose culling mask holds its layer and whose frustum its bounds touch.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class RenderContext;

class Renderer : public Behaviour {
    LS_COMPONENT(Renderer, Behaviour)
public:
    ~Renderer() override;

    // The first material.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    const std::vector<Ref<Material>>& sharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // This renderer's own copy of the first material, made on first use so that changing it
    // changes no other renderer.
    Material* material();
    std::vector<Material*> materials();

    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // World-space box around what is drawn.
    Bounds bounds() const;
    // Drawn by some camera in the last frame (never where the device takes no draws).
    bool isVisible() const { return m_VisibleFrame >= 0 && m_VisibleFrame == s_LastRenderedFrame; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // For the render system.
    // False when there is nothing to draw. World-space renderers (lines, world-space particles)
    // answer world bounds directly.
    virtual bool ComputeWorldBounds(Bounds& out) const = 0;
    // The bounds a camera culls with; a renderer may answer more cheaply when nothing is drawn
    // into pixels.
    virtual bool CullingBounds(Bounds& out, const RenderContext&) const { return ComputeWorldBounds(out); }
    virtual void Collect(RenderContext& ctx) = 0;
    void MarkVisibleInternal(int frame) { m_VisibleFrame = frame; }
    static void SetRenderedFrameInternal(int frame) { s_LastRenderedFrame = frame; }
    int registryIndexInternal = -1;

protected:
    Material* MaterialAt(size_t i) const { return i < m_Materials.size() ? m_Materials[i].get() : nullptr; }
    size_t materialCount() const { return m_Materials.size(); }

private:
    Material* Instantiate(size_t index);

    std::vector<Ref<Material>> m_Materials;
    std::vector<Ref<Material>> m_Instances;  // copies this renderer made, destroyed with it
    int m_SortingOrder = 0;
    int m_VisibleFrame = -1;
    static inline int s_LastRenderedFrame = -2;
};

// Every enabled renderer on an active object (order is not meaningful).
const std::vector<Renderer*>& ActiveRenderers();

}  // namespace engine
