#pragma once
// The light blade the player draws and throws. While the finger moves the player feeds it
// world points and it shows them as a tapered strip; on release it flies along the camera's
// view. In flight it casts the stroke's screen points onto its own fly plane, which travels
// with it, so it keeps its drawn shape on screen while it moves into the scene and grows; its
// collider is rebuilt from those points every frame, as a closed strip mesh or as three box
// knives. It ends after its life time (real seconds, so slow motion does not stretch it), or
// keeps flying and grows without re-projecting once something ended it.
#include <array>
#include <vector>

#include "blade/StripMesh.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
class Mesh;
class MeshCollider;
class Transform;
}  // namespace engine

namespace slicing {
class Knife;
}

namespace game {

class ColliderTrigger;
class KnifeLightFire;
class MBattleController;
class Player;
class ZLineRenderer;

class KnifeLightPlayer : public engine::Behaviour {
    LS_COMPONENT(KnifeLightPlayer, engine::Behaviour)
public:
    enum class Type { Normal = 0, Fire = 1 };

    // Points a stroke can hold (doubled for blades made after LongerDraw).
    int maxPointCount = 30;
    // Flight speed in units per second; a round may override it.
    float speed = 5;
    // Local scale growth per frame once something ended the blade.
    float scaleStep = 0.01f;
    // Half thickness of the accurate collider along the blade's forward axis.
    float colZSize = 0.2f;
    // Seconds of real time from a shot to deactivation.
    float lifeTime = 2;
    // Local x and z scale of each box knife.
    float sliceColX = 0.05f;
    float sliceColY = 0.4f;
    // A low-detail template, skipped in high resolution.
    bool low = false;
    // Kind of blade: reset to Normal whenever the blade is enabled; fire pickups set Fire.
    Type knifeType = Type::Normal;
    engine::Ref<ZLineRenderer> zLineRenderer;
    // Parent of the three box knives (the low-precision collider).
    engine::Ref<engine::Transform> knifesParent;
    // The box knives, in order.
    std::vector<engine::Ref<slicing::Knife>> knifes;
    // The player that owns the blade (set by the player).
    engine::Ref<Player> host;
    // The plane the blade re-projects onto, a child of the blade (set by the player).
    engine::Ref<engine::GameObject> flyPlane;
    engine::Ref<KnifeLightFire> knifeLightFire;
    // Editor aid: positions for TestSetKnifes.
    std::vector<engine::Ref<engine::Transform>> testPoses;

    // World points of the stroke being drawn; cleared when shot.
    std::vector<engine::Vector3> poses;
    // World points of the latest re-projection in flight.
    std::vector<engine::Vector3> lastPoses;
    // Screen positions of the stroke, given by the player on release.
    std::vector<engine::Vector3> screenPoints;

    // The layer mask of its own fly plane.
    engine::LayerMask updateCheckMask() const { return m_UpdateCheckMask; }
    void SetUpdateCheckMask(engine::LayerMask mask) { m_UpdateCheckMask = mask; }
    bool full() const { return int(poses.size()) >= maxPointCount; }
    int pointCount() const { return int(poses.size()); }
    // Flying.
    bool active() const { return m_Move; }
    // The blades in the scenes now (active and enabled), without a search of the scenes.
    static std::vector<KnifeLightPlayer*> Live();
    float originalSpeed() const { return m_OriginalSpeed; }
    bool triggerEnd() const { return m_TriggerEnd; }
    int strokeIndex() const { return m_Index; }
    MBattleController* mBattleController() const;
    // The accurate collider and its mesh.
    engine::MeshCollider* meshCollider() const { return m_MeshCol.get(); }
    engine::Mesh* colliderMesh() const { return m_Mesh.get(); }

    // A new stroke: no points, at the host, scale 1, not flying, the strip restarted, the end
    // cleared and the pending life-time end of the previous shot cancelled.
    void BeginNewRenderer();
    // Appends a point (callers test `full` first) and shows it.
    void AddPoint(const engine::Vector3& pos);
    // Launches the blade along `direction`.
    void Shoot(const engine::Vector3& direction);
    // Stops flying and deactivates the blade.
    void Disactive();
    // Something ended the blade: from the next frame it stops re-projecting and grows.
    void MarkEnd() { m_TriggerEnd = true; }
    // Editor aid: lays out the box knives from testPoses.
    void TestSetKnifes();

    // What happens when one of the blade's colliders enters another collider.
    void DoOnWeaponTrigger(ColliderTrigger* trigger, engine::Collider* other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool UseAccurateLineMesh() const;
    void BuildCollider(const std::vector<engine::Vector3>& points);
    void AddLineMesh(const std::vector<engine::Vector3>& points);
    void SetKnifes(const std::vector<engine::Vector3>& points);
    void Reproject();
    // Where effects of a hit appear: the centre of the blade's first collider.
    engine::Vector3 VisibleCentre() const;

    bool m_Move = false;
    float m_OriginalSpeed = 5;
    engine::Ref<engine::MeshCollider> m_MeshCol;
    engine::Vector3 m_MoveDir;
    int m_Index = 0;
    float m_LastShootTime = 0;
    engine::LayerMask m_UpdateCheckMask;
    engine::Ref<engine::Mesh> m_Mesh;
    std::vector<engine::Vector3> vers;
    std::vector<int> tris;
    std::vector<engine::Vector3> m_Reprojected;
    bool m_TriggerEnd = false;
};

}  // namespace game
