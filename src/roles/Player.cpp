/*
 * Turns finger input into flying blades and walks the player between rounds. Init wires the action
 * states, and FixedUpdate carries out the walk that MoveTo records. OptMove collects a stroke's
 * points and OptStop ends the stroke: with TouchSliceMode the blade was fed along the way and is
 * shot at once, otherwise ReplayStroke first draws it over several frames. The two blade slots are
 * picked by the parity of m_CurKnifeLightIndex, which rises as each stroke starts. m_CanInteract
 * and m_TouchDown gate the strokes, and while m_Achieved is set neither walking nor drawing goes
 * on.
 */
#include "roles/Player.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "anim/ZTransformAnim.h"
#include "app/audio/AudioController.h"
#include "app/root/Game.h"
#include "app/settings/GameSetting.h"
#include "base/DelayDestroy.h"
#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "base/ResourceManager.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "blade/BladeSkins.h"
#include "blade/KnifeLightPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/haptics/Haptics.h"
#include "roles/ActionStateIdle.h"
#include "roles/ActionStatePlayerAttack.h"
#include "roles/ActionStatePlayerDie.h"
#include "roles/ActionStateRun.h"
#include "roles/ActionStateWin.h"
#include "roles/Any2DieTransition.h"
#include "roles/AnyState.h"
#include "roles/Idle2RunTransition.h"
#include "roles/MActionStateType.h"
#include "roles/PlayerActionFSM.h"
#include "roles/ProgressActionTransition.h"
#include "roles/Run2IdleTransition.h"
#include "roles/SignTransition.h"

namespace game {

namespace {
// A blade taken for a newer stroke (or gone) is no longer the replay's.
bool StillDrawing(const engine::Ref<KnifeLightPlayer>& blade, int strokeIndex) {
    return blade && blade->strokeIndex() == strokeIndex;
}

bool VibrationOn() {
    if (Game* root = Game::Instance())
        if (GameSetting* s = root->gameSetting()) return s->vibration();
    return engine::Prefs::GetInt(GameSetting::VibrationKey, 1) == 1;
}
}  // namespace

void KnifeLightModel::VisitFields(engine::FieldVisitor& v) {
    v.Field("skinId", skinId);
    v.Field("model", model);
}

Player::Player() = default;
Player::~Player() = default;

// Null when there is no battle or the controller is of another type, so callers test the result
// before use.
MBattleController* Player::mBattleController() {
    return dynamic_cast<MBattleController*>(battleController());
}

bool Player::win() const {
    ActionState* a = curAction();
    return a && a->stateId() == ActionStateType::win;
}

bool Player::fail() const {
    ActionState* a = curAction();
    return dead() || (a && a->stateId() == ActionStateType::fail);
}

bool Player::useAccurateLineMesh() {
    MBattleController* battle = mBattleController();
    BlockRound* round = battle ? battle->curRound() : nullptr;
    return round && round->useAccurateLineMesh;
}

ZTransformAnim* Player::TransformAnim() {
    if (!zTransformAnim) zTransformAnim = ZTransformAnim::Of(gameObject());
    return zTransformAnim.get();
}

KnifeLightPlayer* Player::knifeLight() const {
    // An even index means the first slot, an odd one the second. The index is raised before the
    // first stroke, so stroke one (index 1) uses m_KnifeLightPlayer2 and stroke two (index 2)
    // m_KnifeLightPlayer1.
    return (m_CurKnifeLightIndex % 2 == 0 ? m_KnifeLightPlayer1 : m_KnifeLightPlayer2).get();
}

void Player::Init(const BattlePlayerData* playerData, MBattleDataConfig* dataConfig) {
    (void)dataConfig;
    m_Hp = maxHp;
    auto fsm = std::make_unique<PlayerActionFSM>(battleController(), this);
    PlayerActionFSM* m = fsm.get();
    auto* idle = m->Own(std::make_unique<ActionStateIdle>(m));
    auto* run = m->Own(std::make_unique<ActionStateRun>(m));
    auto* attack = m->Own(std::make_unique<ActionStatePlayerAttack>(m));
    auto* die = m->Own(std::make_unique<ActionStatePlayerDie>(m));
    auto* winState = m->Own(std::make_unique<ActionStateWin>(m));
    // The targets must exist by now, because AddTransition refuses a transition without one. Of
    // the transitions wired here only run's reacts to the attack sign, so the way from idle to
    // attack leads through run.
    idle->AddTransition(m->Own(std::make_unique<Idle2RunTransition>(run)));
    run->AddTransition(m->Own(std::make_unique<Run2IdleTransition>(idle)));
    run->AddTransition(m->Own(std::make_unique<SignTransition>(ActionStateType::attack, attack)));
    attack->AddTransition(m->Own(std::make_unique<ProgressActionTransition>(attack, run)));
    m->anyState()->AddTransition(m->Own(std::make_unique<Any2DieTransition>(die)));
    m->anyState()->AddTransition(m->Own(std::make_unique<SignTransition>(ActionStateType::win, winState)));
    m->SetDefaultState(idle);
    SetPlayerActionFSM(std::move(fsm));
    ShowSkin(playerData ? playerData->roleId : m_RoleId);
}

void Player::ShowSkin(int skinId) {
    m_RoleId = skinId;
    // A skin without a model of its own holds the first one, in the skin's colours.
    const KnifeLightModel* shown = nullptr;
    // There is no break, so among entries with the same id the last one with a model wins. With
    // models for skins 1 and 3, in that order, skin 2 finds none here and falls back to skin 1's
    // entry.
    for (const KnifeLightModel& entry : knifeLightSkins)
        if (entry.model && entry.skinId == skinId) shown = &entry;
    if (!shown)
        for (const KnifeLightModel& entry : knifeLightSkins)
            if (entry.model && !shown) shown = &entry;
    for (KnifeLightModel& entry : knifeLightSkins)
        if (entry.model) entry.model->SetActive(&entry == shown);
    if (shown) {
        knife = shown->model->transform();
        ApplyWeaponSkin(shown->model.get(), skinId);
    }
    // Blades made before the skin changed take it too.
    for (KnifeLightPlayer* blade : {m_KnifeLightPlayer1.get(), m_KnifeLightPlayer2.get()})
        if (blade) ApplyBladeSkin(blade->gameObject(), skinId);
}

// Only records the walk; FixedUpdate performs it from this start time and place. A second call
// replaces both target and callback, so an earlier callback that has not run yet is dropped.
void Player::MoveTo(engine::Transform* target, float moveToTime, std::function<void()> onMoveToEnd) {
    m_TargetPos = target;
    m_BeginMoveTime = engine::Time::time();
    m_BeginMovePos = transform()->position();
    m_OnMoveToEnd = std::move(onMoveToEnd);
    m_MoveToTime = moveToTime;
}

void Player::StopMove() {
    RoleEntity::StopMove();
}

void Player::ReceiveDamage(int damage) {
    m_Hp -= damage;
    GameDebug::LogError(fmt::format("{} ReceiveDamage:{}", gameObject()->name(), damage));
}

void Player::OnWinPrepare() {
    if (m_Achieved) return;
    // Set first, so a repeated call stops above; from here on FixedUpdate and OptMove return early
    // too.
    m_Achieved = true;
    StopMove();
    InputActionSign(ActionStateType::win);
}

void Player::OnWinMultiReward(int multi) {
    // m_Multi starts at -1 and keeps the highest multiplier so far. Calls with 2, 5 and 3 plan
    // showers of 20 and 50 coins and none for the 3.
    if (multi > m_Multi) {
        m_Multi = multi;
        GameDebug::Log(fmt::format("get:{} multiple rewards", multi));
        engine::Ref<Player> self = this;
        DoActionDelay::DelayAction(1.0f, [self, multi] {
            if (!self) return;
            if (VibrationOn()) haptics::Haptics::Play(haptics::Pattern::Success);
            self->StartCoroutine(self->CoinShower(multi * 10, self->transform()->position()));
        });
    }
    InputActionSign(ActionStateType::win);
}

// origin is taken by value because the coroutine goes on after the caller's arguments are gone;
// the shower also stays where it began if the player walks on.
engine::Coroutine Player::CoinShower(int count, engine::Vector3 origin) {
    for (int i = 0; i < count; ++i) {
        if (auto* tpl = ResourceManager::Load<engine::GameObject>(GoldCoinPath)) {
            engine::GameObject* coin =
                engine::Instantiate(tpl, origin, engine::Quaternion::identity, transform()->parent());
            coin->AddComponent<DelayDestroy>();
            engine::Ref<engine::GameObject> coinRef = coin;
            engine::Ref<Player> self = this;
            const engine::Vector3 up = origin + engine::Vector3{engine::Random::Range(-1.25f, 1.25f), 2,
                                                                engine::Random::Range(-1.25f, 1.25f)};
            TransformAnim()->MoveTo(coin->transform(), up, 0.8f, [self, coinRef, origin] {
                DoActionDelay::DelayAction(engine::Random::Range(0.1f, 0.22f), [self, coinRef, origin] {
                    if (!self || !coinRef) return;
                    const engine::Vector3 away =
                        origin + engine::Vector3{float(engine::Random::Range(-2, 2)), 10,
                                                 float(engine::Random::Range(-2, 2))};
                    self->TransformAnim()->MoveTo(coinRef->transform(), away, 1.0f, [coinRef] {
                        if (coinRef) engine::Object::Destroy(coinRef.get());
                    });
                });
            });
        }
        // Spreads the instantiation over frames: the loop pauses after coins 0, 5, 10 and so on,
        // so 20 coins appear in groups of 1, 5, 5, 5 and 4.
        if (i % 5 == 0) co_await engine::NextFrame{};
    }
}

void Player::AdjustDir(const engine::Vector3& dir) {
    float angle;
    // The larger of x and z decides, and a tie goes to the side. (1, 0, 2) faces forward, (-3, 0,
    // 1) turns to -90, and (1, 0, -2) keeps the present facing because a backward direction
    // returns early.
    if (std::fabs(dir.z) > std::fabs(dir.x)) {
        if (dir.z <= 0) return;
        angle = 0;
    } else {
        angle = dir.x > 0 ? 90.0f : -90.0f;
    }
    transform()->SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::up));
}

void Player::Start() {
    if (knife) {
        // Kept in local space, so the pose still fits after the player has walked elsewhere;
        // ReturnKnife tweens back to it.
        m_KnifeStartPos = knife->localPosition();
        m_KnifeStartRot = knife->localRotation();
    }
    if (flyPlane) flyPlane->SetActive(false);
}

void Player::Update() {
    RoleEntity::Update();
    // Ends the cooldown that OptStop starts: after a release at 10.0 s, strokes are accepted again
    // from the first Update past 10.3 s. A finger already dragging by then starts its stroke from
    // that moment.
    if (!m_CanInteract && m_TouchDown && engine::Time::time() - m_LastTouchUpTime > StrokeCooldown)
        m_CanInteract = true;
}

void Player::FixedUpdate() {
    if (!curAction() || dead() || m_Achieved) return;
    engine::Transform* target = m_TargetPos.get();
    if (!target) {
        m_InMoving = false;
        return;
    }
    engine::Transform* t = transform();
    t->SetRotation(engine::Quaternion::Slerp(t->rotation(), target->rotation(), 0.02f));
    const engine::Vector3 to = target->position() - t->position();
    if (to.magnitude() >= 0.1f) {
        m_InMoving = true;
        // Matters on the last round only: elsewhere the position comes from elapsed time and
        // speed() has no effect.
        const engine::Vector3 stepped = t->position() + to.normalized() * engine::Time::deltaTime() * speed();
        MBattleController* battle = mBattleController();
        BlockRound* round = battle ? battle->curRound() : nullptr;
        if (round && round->isLastRound) {
            t->SetPosition(engine::Vector3::Lerp(stepped, target->position(), 0.018f));
        } else {
            // A walk begun at 2.0 s with a time of 0.8 s has f = 0.5 at 2.4 s, halfway from
            // m_BeginMovePos. A time of zero or less gives f = 1, which puts the player on the
            // target in one step; the arrival code below then runs on the next.
            const float f = m_MoveToTime > 0 ? (engine::Time::time() - m_BeginMoveTime) / m_MoveToTime : 1.0f;
            t->SetPosition(engine::Vector3::Lerp(m_BeginMovePos, target->position(), f));
        }
        return;
    }
    GameDebug::Log(fmt::format("player arrive at:{}", target->name()));
    t->SetRotation(target->rotation());
    m_TargetPos = nullptr;
    // The callback is moved out and the members are reset before it runs, since it may call MoveTo
    // itself; clearing them afterwards would wipe out the new walk. The explicit nullptr is needed
    // because a moved-from std::function has an unspecified value.
    std::function<void()> done = std::move(m_OnMoveToEnd);
    m_OnMoveToEnd = nullptr;
    m_InMoving = false;
    if (done) done();
}

KnifeLightPlayer* Player::CreateKnifeLight() {
    const KnifeLightPlayer* tpl = knifeLightPref.get();
    // A low template is passed over in high resolution, but it stays in use if the resource cannot
    // be loaded.
    if (!tpl || (tpl->low && Game::highResolution)) {
        if (auto* go = ResourceManager::Load<engine::GameObject>(KnifeLightPath))
            tpl = go->GetComponent<KnifeLightPlayer>();
    }
    if (!tpl) return nullptr;
    KnifeLightPlayer* blade = engine::Instantiate(tpl, transform()->parent());
    if (!blade) return nullptr;
    if (longerDraw) blade->maxPointCount *= 2;
    ApplyBladeSkin(blade->gameObject(), m_RoleId);
    if (knifeLightPos) blade->transform()->SetPosition(knifeLightPos->position());
    blade->host = this;
    if (flyPlane) {
        engine::GameObject* plane = engine::Instantiate(flyPlane.get(), blade->transform());
        plane->SetActive(true);
        blade->flyPlane = plane;
        // Same parity as the slot chosen below, so the two blades' planes lie on different layers
        // and each blade checks its own plane's layer alone.
        const bool even = m_CurKnifeLightIndex % 2 == 0;
        const char* layer = even ? MBattleController::Layer_Plane_Name : MBattleController::Layer_Plane2_Name;
        plane->SetLayer(engine::LayerMask::NameToLayer(layer));
        blade->SetUpdateCheckMask(engine::LayerMask{engine::LayerMask::GetMask({layer})});
    }
    (m_CurKnifeLightIndex % 2 == 0 ? m_KnifeLightPlayer1 : m_KnifeLightPlayer2) = blade;
    return blade;
}

void Player::OptMove(const engine::Vector3& pos) {
    MBattleController* battle = mBattleController();
    if (m_Achieved || (battle && battle->gameEnd()) || !m_CanInteract) return;
    // m_TouchDown is true while no stroke is under way, so the first accepted call after a release
    // opens a new one. The index must rise before knifeLight() is asked, or the previous blade,
    // perhaps still in flight, would be restarted.
    if (m_TouchDown) {
        m_TouchDown = false;
        screenPoints.clear();
        // A dropped stroke's lone point must not count against the next one.
        points.clear();
        ++m_CurKnifeLightIndex;
        if (KnifeLightPlayer* b = knifeLight()) b->BeginNewRenderer();
        m_PlaceBlade = true;
    }
    engine::Camera* cam = battle ? battle->Camera() : nullptr;
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(pos), hit, 100,
                                  MBattleController::layerInetractMask().value))
        return;
    const engine::Vector3 p = hit.point;
    KnifeLightPlayer* blade = knifeLight();
    if (!blade) blade = CreateKnifeLight();
    if (!blade) return;
    if (m_PlaceBlade && TouchSliceMode) {
        m_PlaceBlade = false;
        blade->gameObject()->SetActive(true);
        blade->transform()->SetLocalScale(engine::Vector3::one);
        if (knifeLightPos) blade->transform()->SetPosition(knifeLightPos->position());
    }
    // A sample within 0.02 units of the last accepted point adds nothing, so a resting finger does
    // not fill up the stroke.
    if (int(points.size()) > blade->maxPointCount || engine::Vector3::Distance(p, m_OldTouchPos) <= 0.02f)
        return;
    m_OldTouchPos = p;
    if (!TouchSliceMode) {
        // The screen point too: the replayed blade keeps the stroke's shape in flight from them.
        points.push_back(p);
        if (int(screenPoints.size()) < blade->maxPointCount) screenPoints.push_back({pos.x, pos.y, 0});
        return;
    }
    if (blade->full()) return;
    blade->AddPoint(p);
    screenPoints.push_back({pos.x, pos.y, 0});
    points.push_back(p);
    FollowWithKnife(p);
}

void Player::OptStop(const engine::Vector3& pos) {
    (void)pos;
    if (m_TouchDown) return;
    m_TouchDown = true;
    if (!m_CanInteract) return;
    m_LastTouchUpTime = engine::Time::time();
    // A stroke of fewer than two points is dropped without a shot or a new cooldown; a lone point
    // stays until the next stroke clears the list.
    if (points.size() < 2) return;
    MBattleController* battle = mBattleController();
    engine::Camera* cam = battle ? battle->Camera() : nullptr;
    // Fixed at release, so a replayed stroke flies this way even if the camera turns meanwhile.
    const engine::Vector3 forward = cam ? cam->transform()->forward() : transform()->forward();
    KnifeLightPlayer* blade = knifeLight();
    if (TouchSliceMode) {
        if (blade) ShootBlade(blade, forward);
        ReturnKnife();
        PlayKnifeSound();
        points.clear();
    } else if (blade) {
        blade->gameObject()->SetActive(true);
        blade->transform()->SetLocalScale(engine::Vector3::one);
        if (knifeLightPos) blade->transform()->SetPosition(knifeLightPos->position());
        // The replay takes the stroke with it: the next stroke may start before it ends.
        std::deque<engine::Vector3> stroke;
        stroke.swap(points);
        StartCoroutine(ReplayStroke(blade, std::move(stroke), forward));
    }
    if (blade) blade->screenPoints = screenPoints;
    m_CanInteract = false;
}

void Player::ShootBlade(KnifeLightPlayer* blade, const engine::Vector3& forward) {
    blade->Shoot(forward);
    if (blade->flyPlane) blade->flyPlane->transform()->SetLocalRotation(transform()->localRotation());
}

void Player::ReturnKnife() {
    if (!knife) return;
    TransformAnim()->MoveTo(knife.get(), m_KnifeStartPos, 0.25f, nullptr, true);
    TransformAnim()->RotateTo(knife.get(), m_KnifeStartRot, 0.25f, nullptr, true);
}

void Player::PlayKnifeSound() {
    if (AudioController* audio = AudioController::instance())
        audio->PlayBattleSound("sound_knife", transform()->position(), 1.0f);
}

void Player::FollowWithKnife(const engine::Vector3& p) {
    if (!knife) return;
    // LookAt has to come before the move. From its new place the weapon would see the point
    // straight along the player's forward, and the direction it came from would be lost.
    knife->LookAt(p);
    knife->SetPosition(p - transform()->forward() * 0.1f);
}

engine::Coroutine Player::ReplayStroke(KnifeLightPlayer* target, std::deque<engine::Vector3> stroke,
                                       engine::Vector3 forward) {
    if (stroke.size() < 2) {
        GameDebug::LogError("points count < 2");
        co_return;
    }
    engine::Ref<KnifeLightPlayer> blade = target;
    // Each slot comes round again every second stroke, so the number taken now tells later whether
    // this blade has been reused.
    const int strokeIndex = target->strokeIndex();

    // The weapon swings to the stroke's first point...
    const engine::Vector3 first = stroke.front();
    stroke.pop_front();
    if (knife) {
        const engine::Vector3 fromPos = knife->position();
        const engine::Quaternion fromRot = knife->rotation();
        const engine::Quaternion toRot = engine::Quaternion::LookRotation(first - fromPos);
        const float begin = engine::Time::time();
        float f = 0;
        while (knife && f < 1) {
            // With begin at 5.00 s, f is 0.5 at 5.06 s and 1 from 5.12 s on; the cap makes the
            // last step land exactly on the first point.
            f = std::min(1.0f, (engine::Time::time() - begin) / ReplaySwingTime);
            knife->SetPosition(engine::Vector3::Lerp(fromPos, first, f));
            knife->SetRotation(engine::Quaternion::Slerp(fromRot, toRot, f));
            if (f < 1) co_await engine::NextFrame{};
        }
    }
    PlayKnifeSound();
    // ...then draws it point by point. The first point belongs to the strip too, or a two-point
    // stroke would be shot as a single point without a collider.
    if (StillDrawing(blade, strokeIndex) && !blade->full()) blade->AddPoint(first);
    while (!stroke.empty() && StillDrawing(blade, strokeIndex)) {
        const engine::Vector3 p = stroke.front();
        stroke.pop_front();
        if (!blade->full()) blade->AddPoint(p);
        FollowWithKnife(p);
        // With the swing, ten points take at least 0.12 + 9 * 0.02 = 0.30 s, as long as
        // StrokeCooldown, so a longer stroke can still be drawing when the next one begins.
        co_await engine::WaitForSeconds{ReplayPointInterval};
    }
    // Tested again after the last wait: a blade taken over meanwhile must not be shot in this
    // stroke's direction.
    if (!StillDrawing(blade, strokeIndex)) co_return;
    blade->transform()->SetPosition(transform()->position());
    blade->transform()->SetLocalScale(engine::Vector3::one);
    ShootBlade(blade.get(), forward);
    ReturnKnife();
}

void Player::VisitFields(engine::FieldVisitor& v) {
    RoleEntity::VisitFields(v);
    v.Field("score", score);
    v.Field("knifeLightSkins", knifeLightSkins);
    v.Field("longerDraw", longerDraw);
    v.Field("knifeLightPos", knifeLightPos);
    v.Field("knife", knife);
    v.Field("flyPlane", flyPlane);
    v.Field("TouchSliceMode", TouchSliceMode);
    v.Field("knifeLightPref", knifeLightPref);
    v.Field("achieved", m_Achieved);
}

}  // namespace game
