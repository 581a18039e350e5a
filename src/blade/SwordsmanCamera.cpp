/*
 * Eases two transforms in every physics step: the rig towards its target, and the inner camera
 * towards a local pose picked by m_State. Start prepares both, as it finds the target and records
 * the normal pose that FixedUpdate later returns to. Without a target FixedUpdate does nothing,
 * the round check included. Components are looked up on first use and kept in Refs.
 */
#include "blade/SwordsmanCamera.h"

#include <algorithm>

#include "anim/ZTransformAnim.h"
#include "app/root/Game.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/Player.h"

namespace game {

void SwordsmanCamera::VisitFields(engine::FieldVisitor& v) {
    BattleCamera::VisitFields(v);
    v.Field("m_State", m_State);
    v.Field("camTrans", camTrans);
    v.Field("target", target);
    v.Field("camPos2", camPos2);
    v.Field("camPosBattle", camPosBattle);
    v.Field("camPosSkin", camPosSkin);
    v.Field("glowCam", glowCam);
}

ZTransformAnim* SwordsmanCamera::TransformAnim() {
    if (!zTransformAnim) zTransformAnim = ZTransformAnim::Of(gameObject());
    return zTransformAnim.get();
}

engine::Animator* SwordsmanCamera::camAnim() {
    if (!m_CamAnim) m_CamAnim = GetComponentInChildren<engine::Animator>();
    return m_CamAnim.get();
}

MBattleController* SwordsmanCamera::mBattleController() {
    if (!m_BattleContorller) m_BattleContorller = GetComponentInParent<MBattleController>();
    return m_BattleContorller.get();
}

void SwordsmanCamera::Shake() {
    if (engine::Animator* a = animator()) a->SetTrigger("Trigger");
}

// Works from the camera's current position, so a further call moves it still closer to camPos2.
// Start calls it before recording the normal pose, so that pose includes the fit.
void SwordsmanCamera::CameraFitScreen(float) {
    engine::Transform* cam = camTrans.get();
    const engine::Transform* tall = camPos2.get();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (!cam || !tall || w <= 0 || h <= 0) return;
    // How much taller than 9:16 the screen is: 1080x2400 gives 0.5625 / 0.45 = 1.25, so the camera
    // goes a quarter of the way to camPos2. From 2 upwards it goes all the way; 9:16 and wider
    // screens keep the laid-out pose.
    const float a = 0.5625f / (float(w) / float(h));
    if (a <= 1) return;
    cam->SetLocalPosition(
        engine::Vector3::Lerp(cam->localPosition(), tall->localPosition(), std::min(a - 1, 1.0f)));
}

void SwordsmanCamera::Start() {
    for (const auto& marker : {camPos2, camPosBattle, camPosSkin})
        if (engine::Transform* t = marker.get()) t->gameObject()->SetActive(false);
    // PoseLerp is a share per step, so the step length sets the real speed: at 60 steps a second
    // about 5% of a gap is left after one second.
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    CameraFitScreen();
    if (!target)
        if (MBattleController* battle = mBattleController())
            if (Player* player = battle->me()) target = player->transform();
    if (engine::Transform* cam = camTrans.get()) {
        m_StartTransPos = cam->localPosition();
        m_StartTransRot = cam->localRotation();
    }
    if (engine::GameObject* glow = glowCam.get()) glow->SetActive(Game::highResolution);
}

void SwordsmanCamera::FixedUpdate() {
    engine::Transform* follow = target.get();
    if (!follow) return;
    if (engine::Transform* cam = camTrans.get()) {
        // The other states, and a skin state without its marker, use the recorded normal pose.
        const engine::Transform* skin = m_State == State_Skin ? camPosSkin.get() : nullptr;
        const engine::Vector3 pos = skin ? skin->localPosition() : m_StartTransPos;
        const engine::Quaternion rot = skin ? skin->localRotation() : m_StartTransRot;
        cam->SetLocalPosition(engine::Vector3::Lerp(cam->localPosition(), pos, PoseLerp));
        cam->SetLocalRotation(engine::Quaternion::Slerp(cam->localRotation(), rot, PoseLerp));
    }
    engine::Transform* rig = transform();
    rig->SetPosition(engine::Vector3::Lerp(rig->position(), follow->position(), m_LerpSpeed));
    rig->SetRotation(engine::Quaternion::Slerp(rig->rotation(), follow->rotation(), PoseLerp));
    CheckRoundRotation();
}

void SwordsmanCamera::CheckRoundRotation() {
    // The view turns with the player, never by a round's camRot; a round that has one only
    // marks the turn, and the next round without one cancels what the rig's tweens still do.
    MBattleController* battle = mBattleController();
    const BlockRound* round = battle ? battle->curRound() : nullptr;
    if (!round) return;
    if (round->camRot) {
        if (round->movingToTransit) return;
        m_ChangedRot = true;
        if (m_ResetPending) {
            m_ResetPending = false;
            TransformAnim()->StopAllAnim();
        }
    } else if (m_ChangedRot) {
        // Only arms the stop: the tweens are halted once, by the next round with a camRot that is
        // not movingToTransit.
        m_ResetPending = true;
    }
}

}  // namespace game
