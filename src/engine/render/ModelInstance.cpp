/*
 * Builds a model's bone objects below its own object and attaches the renderers that draw them.
 * Build does the work and can run again: it looks children up by name and creates what is missing.
 * Awake starts it when a model is already set, SetModel when a build has run before, and
 * InstantiateModel when there are still no bones.
 */
#include "engine/render/ModelInstance.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"

namespace engine {

namespace {

// Poses may reach beyond the rest mesh (raised arms, a swung blade); culling must not clip them.
constexpr float kBoundsMargin = 1.5f;

Transform* ChildNamed(Transform* parent, std::string_view name) {
    for (Transform* c : parent->children())
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

}  // namespace

void ModelInstance::SetModel(Model* model) {
    m_Model = model;
    // Before the first build the model is only stored, for Awake or an explicit Build to pick up.
    if (m_Built) Build();
}

Transform* ModelInstance::FindBone(std::string_view name) const {
    for (Transform* t : m_Bones)
        if (t && t->gameObject()->name() == name) return t;
    return nullptr;
}

void ModelInstance::Awake() {
    if (!m_Built && m_Model) Build();
}

void ModelInstance::Build() {
    // Set even without a model, so that a later SetModel builds at once.
    m_Built = true;
    m_Bones.clear();
    Model* model = m_Model.get();
    if (!model) {
        Debug::LogWarningFormat("{}: ModelInstance has no model", gameObject()->name());
        return;
    }
    for (const ModelBone& b : model->bones) {
        // Parents come first in the model's list, so the parent's transform is already in m_Bones.
        Transform* parent = b.parent < 0 ? transform() : m_Bones[size_t(b.parent)];
        Transform* t = ChildNamed(parent, b.name);
        if (!t) {
            GameObject* go = GameObject::Create(b.name);
            go->SetLayer(gameObject()->layer());
            t = go->transform();
            t->SetParent(parent, false);
        }
        t->SetLocalPositionAndRotation(b.position, b.rotation);
        t->SetLocalScale(Vector3::one);
        m_Bones.push_back(t);
    }
    Material* material = model->material();
    if (model->skinned) {
        auto* smr = gameObject()->GetComponent<SkinnedMeshRenderer>();
        if (!smr) smr = gameObject()->AddComponent<SkinnedMeshRenderer>();
        Mesh* mesh = model->skinnedMesh();
        smr->SetSharedMesh(mesh);
        smr->SetBones(m_Bones);
        // Materials already on the renderer win over the model's.
        if (smr->sharedMaterials().empty()) smr->SetSharedMaterial(material);
        // Bounds in this object's space (the rest mesh's), widened for poses.
        Bounds b = mesh->bounds();
        // Grows the box about its centre: an extent of 1 becomes 1.5.
        b.extents = b.extents * kBoundsMargin;
        smr->SetLocalBounds(b);
        return;
    }
    for (size_t i = 0; i < model->parts.size(); ++i) {
        Transform* bone = m_Bones[size_t(model->parts[i].bone)];
        const std::string name = "Part" + std::to_string(i);
        Transform* t = ChildNamed(bone, name);
        GameObject* go = t ? t->gameObject() : GameObject::Create(name);
        if (!t) {
            go->SetLayer(gameObject()->layer());
            go->transform()->SetParent(bone, false);
        }
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter) filter = go->AddComponent<MeshFilter>();
        // The part's offset and rotation are already in the mesh vertices, so they are not set on
        // the part object.
        filter->SetSharedMesh(model->partMesh(int(i)));
        auto* renderer = go->GetComponent<MeshRenderer>();
        if (!renderer) renderer = go->AddComponent<MeshRenderer>();
        if (renderer->sharedMaterials().empty()) renderer->SetSharedMaterial(material);
    }
}

// The model reference is the only field added here; Build finds or makes the bones again.
void ModelInstance::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("model", m_Model);
}

GameObject* InstantiateModel(Model* model, Transform* parent, std::string_view name) {
    GameObject* go =
        GameObject::Create(std::string(name.empty() && model ? std::string_view(model->name()) : name));
    if (parent) go->transform()->SetParent(parent, false);
    auto* mi = go->AddComponent<ModelInstance>();
    mi->SetModel(model);
    // Awake does nothing without a model and SetModel only stores it before a first build, so
    // Build may still be due. The test avoids building twice.
    if (mi->boneTransforms().empty()) mi->Build();
    return go;
}

}  // namespace engine
