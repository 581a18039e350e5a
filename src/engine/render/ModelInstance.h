#pragma once
// Puts a Model on its object: one child object per bone (named after the bone, so clips
// address them by path, e.g. "Hips/Spine/ArmL") and either a SkinnedMeshRenderer on this
// object or a MeshRenderer per part. Bones that already exist by name are reused, so a
// template may carry them.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/ModelAsset.h"

namespace engine {

class Transform;

class ModelInstance : public Behaviour {
    LS_COMPONENT(ModelInstance, Behaviour)
public:
    Model* model() const { return m_Model.get(); }
    void SetModel(Model* model);
    // Bone objects in the model's order (empty before Build).
    const std::vector<Transform*>& boneTransforms() const { return m_Bones; }
    Transform* FindBone(std::string_view name) const;

    // Builds (or rebuilds) the bones and renderers; Awake calls it.
    void Build();

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Model> m_Model;
    std::vector<Transform*> m_Bones;
    bool m_Built = false;
};

// A new object `name` under `parent` (none for a scene root) with the model built on it.
GameObject* InstantiateModel(Model* model, Transform* parent = nullptr, std::string_view name = "");

}  // namespace engine
