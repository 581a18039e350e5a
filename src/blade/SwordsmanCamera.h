#pragma once
// The battle's camera rig, placed under the battle controller: it follows the player (position
// and facing) in every physics step, so the view walks and turns with it from round to round.
// Its inner camera eases between the normal pose and the skins screen's preview pose, moves
// towards a second pose on screens taller than 9:16, and the rig's animator plays the shake.
// The glow camera under it is switched on only in high resolution.
#include "blade/BattleCamera.h"
#include "engine/math/Quaternion.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MBattleController;
class ZTransformAnim;

class SwordsmanCamera : public BattleCamera {
    LS_COMPONENT(SwordsmanCamera, BattleCamera)
public:
    static constexpr int State_Normal = 0;
    static constexpr int State_End = 1;
    static constexpr int State_Battle = 2;
    static constexpr int State_Skin = 3;
    // The share of a gap the rig and the inner camera close per physics step.
    static constexpr float PoseLerp = 0.05f;

    // The inner camera transform that eases between the poses.
    engine::Ref<engine::Transform> camTrans;
    // What the rig follows; the player when the template leaves it unset.
    engine::Ref<engine::Transform> target;
    // Pose markers (hidden before the first frame): the tall-screen pose, a battle pose kept
    // for the templates, the skin-preview pose.
    engine::Ref<engine::Transform> camPos2;
    engine::Ref<engine::Transform> camPosBattle;
    engine::Ref<engine::Transform> camPosSkin;
    // The extra camera that draws the glow.
    engine::Ref<engine::GameObject> glowCam;

    int state() const { return m_State; }
    void ShowSkinCam() { m_State = State_Skin; }
    void ShowNormalCam() { m_State = State_Normal; }
    // Plays the rig animator's "Trigger" (the shake).
    void Shake();
    // Moves the inner camera towards camPos2 on screens taller than 9:16 (rate is unused).
    void CameraFitScreen(float rate = 1.0f);

    // The inner camera's normal pose: as laid out, after the screen fit.
    engine::Vector3 startTransPos() const { return m_StartTransPos; }
    engine::Quaternion startTransRot() const { return m_StartTransRot; }
    ZTransformAnim* TransformAnim();
    engine::Animator* camAnim();
    MBattleController* mBattleController();

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

protected:
    // The rig follows in physics steps; the base class's per-frame follow does not apply.
    void OnFrame() override {}

private:
    void CheckRoundRotation();

    int m_State = State_Normal;
    engine::Vector3 m_StartTransPos;
    engine::Quaternion m_StartTransRot = engine::Quaternion::identity;
    engine::Ref<ZTransformAnim> zTransformAnim;
    engine::Ref<engine::Animator> m_CamAnim;
    engine::Ref<MBattleController> m_BattleContorller;
    bool m_ChangedRot = false;
    bool m_ResetPending = false;
};

}  // namespace game
