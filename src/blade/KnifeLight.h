#pragma once
// The light blade thrown by blade-wielding enemies: a simpler blade drawn with the engine's
// line renderer while its owner "draws" it, then baked into a mesh as the battle camera sees
// it and shot along a direction, growing as it flies.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
class LineRenderer;
class MeshCollider;
class Transform;
}  // namespace engine

namespace game {

class KnifeLight : public engine::Behaviour {
    LS_COMPONENT(KnifeLight, engine::Behaviour)
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    // World points being drawn.
    std::vector<engine::Vector3> poses;
    // Points of the last shot, in the blade's local space.
    std::vector<engine::Vector3> lastPoses;
    int maxPointCount = 30;
    // Flying (the player's blade clears it on a clash).
    bool move = false;
    float speed = 5;
    // Local scale growth per frame while flying.
    float scaleStep = 0.01f;
    // The enemy (or player) that owns the blade.
    engine::Ref<engine::Transform> host;
    // Half thickness of the collider mesh along the blade's forward axis.
    float colZSize = 0.2f;

    bool full() const { return int(poses.size()) >= maxPointCount; }
    float flyingTime() const { return m_FlyTimer; }
    engine::GameObject* bakedMesh() const { return m_GenMesh.get(); }
    engine::MeshCollider* meshCollider() const { return m_MeshCol.get(); }

    // Appends a point (ignored when full), shows the line at its host and drops the last shot's mesh.
    void AddPoint(const engine::Vector3& pos);
    // Bakes the line into a mesh, builds the collider and flies along `direction`.
    void Shoot(const engine::Vector3& direction);
    // Deactivates the blade and destroys its baked mesh.
    void Disactive();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void DropBakedMesh();

    engine::Ref<engine::GameObject> m_GenMesh;
    engine::Ref<engine::MeshCollider> m_MeshCol;
    engine::Vector3 m_MoveDir;
    float m_FlyTimer = 0;
};

}  // namespace game
