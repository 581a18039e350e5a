/*
 * Keeps the list of active renderers and the materials each one uses. Enabling adds a renderer to
 * the list and disabling, destroying or deleting removes it; the render system walks that list for
 * its views. Shared materials are only referenced, while copies made on request are also kept in
 * m_Instances so that OnDestroy can destroy them.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

// Removes in constant time by moving the last entry into the gap: taking B out of A, B, C, D
// leaves A, D, C. A renderer not in the list is left alone, so repeated calls do no harm. Its
// index is reset last because, when it is itself the last entry, the line that updates the moved
// one writes to it too.
void Unregister(Renderer* r) {
    auto& v = Registry();
    const int i = r->registryIndexInternal;
    if (i < 0 || size_t(i) >= v.size() || v[size_t(i)] != r) return;
    v[size_t(i)] = v.back();
    v[size_t(i)]->registryIndexInternal = i;
    v.pop_back();
    r->registryIndexInternal = -1;
}
}  // namespace

const std::vector<Renderer*>& ActiveRenderers() {
    return Registry();
}

Renderer::~Renderer() {
    Unregister(this);
}

Material* Renderer::sharedMaterial() const {
    return MaterialAt(0);
}

void Renderer::SetSharedMaterial(Material* m) {
    if (m_Materials.empty())
        m_Materials.emplace_back(m);
    else
        m_Materials[0] = m;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    m_Materials.clear();
    for (Material* m : materials) m_Materials.emplace_back(m);
}

// Puts a private copy into the slot and returns it. A slot already holding one of this renderer's
// copies is returned as is; without an engine the shared material comes back, possibly null. An
// index past the end grows the list.
Material* Renderer::Instantiate(size_t index) {
    Material* shared = MaterialAt(index);
    for (auto& inst : m_Instances)
        if (inst && inst.get() == shared) return shared;  // already ours
    if (!Engine::Exists()) return shared;
    Material* copy = Engine::Get().CreateAsset<Material>();
    if (shared) {
        copy->CopyPropertiesFrom(*shared);
        copy->SetName(shared->name() + " (Instance)");
    }
    if (index >= m_Materials.size()) m_Materials.resize(index + 1);
    m_Materials[index] = copy;
    m_Instances.emplace_back(copy);
    return copy;
}

Material* Renderer::material() {
    return Instantiate(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // An empty list still yields one material, created for slot 0.
    for (size_t i = 0; i < std::max<size_t>(m_Materials.size(), 1); ++i) out.push_back(Instantiate(i));
    return out;
}

Bounds Renderer::bounds() const {
    Bounds b;
    // With nothing to draw, the answer is a box of zero size at the object's position.
    if (!ComputeWorldBounds(b)) b = Bounds(transform()->position(), Vector3::zero);
    return b;
}

void Renderer::OnEnable() {
    // An index of 0 or more means already listed; a second entry would draw the renderer twice.
    if (registryIndexInternal >= 0) return;
    registryIndexInternal = int(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    Unregister(this);
}

void Renderer::OnDestroy() {
    Unregister(this);
    for (auto& inst : m_Instances)
        if (Material* m = inst.get()) Object::Destroy(m);
    m_Instances.clear();
}

void Renderer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("materials", m_Materials);
    v.Field("sortingOrder", m_SortingOrder);
}

}  // namespace engine
