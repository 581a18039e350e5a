/*
 * Drives a battle from setup to its end. Init records the level and map and returns the state to
 * not started, so GameStart has to come after it; GameStart sets the clock and tells the listener.
 * Update then polls battleFinished, moves to the ended state and calls BattleFinish. The base
 * versions of those two do nothing useful alone: a derived class supplies the end test and the
 * reaction.
 */
#include "battle/BattleController.h"

#include <algorithm>
#include <cmath>

#include "base/GameDebug.h"
#include "battle/BattleResult.h"
#include "battle/IBattleControllerView.h"
#include "battle/records/BattleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldVisitor.h"
#include "ui/PanelCommon.h"

namespace game {

using engine::LayerMask;

int BattleController::layerDefault() {
    return LayerMask::NameToLayer(Layer_Default_Name);
}
int BattleController::layerDefaultMask() {
    return LayerMask::GetMask({Layer_Default_Name});
}
int BattleController::layerTransparentFX() {
    return LayerMask::NameToLayer(Layer_TransparentFX_Name);
}
int BattleController::layerTransparentFXMask() {
    return LayerMask::GetMask({Layer_TransparentFX_Name});
}
int BattleController::layerIgnoreRaycast() {
    return LayerMask::NameToLayer(Layer_IgnoreRaycast_Name);
}
int BattleController::layerIgnoreRaycastMask() {
    return LayerMask::GetMask({Layer_IgnoreRaycast_Name});
}

BattleController::~BattleController() = default;

float BattleController::time() const {
    // The clock runs on after the battle has ended, because ended also counts as started.
    return GameStarted() ? engine::Time::time() - m_GameStartTime : 0.0f;
}

int BattleController::timeLeft() const {
    // Rounding up shows a begun second in full: with a limit of 60 and 12.3 seconds played, 47.7
    // becomes 48, and 0 appears only when the whole limit has passed.
    return std::max(static_cast<int>(std::ceil(static_cast<float>(m_LimitTime) - time())), 0);
}

engine::Camera* BattleController::Camera() {
    if (!m_Camera) m_Camera = GetComponentInChildren<engine::Camera>();
    return m_Camera.get();
}

void BattleController::SetLogicItemsParent(engine::Transform* t) {
    m_LogicItemsParent = t;
}

IBattleControllerView* BattleController::battleListener() const {
    return m_BattleListener.get();
}

bool BattleController::Holdable(const IBattleControllerView* listener) {
    // Null passes because it clears the listener. The cast goes sideways from the interface to the
    // engine's object base, which the weak reference needs.
    if (!listener || dynamic_cast<const engine::Object*>(listener)) return true;
    GameDebug::LogError("battleListener: a listener must be a component");
    return false;
}

void BattleController::SetBattleListener(IBattleControllerView* listener) {
    m_BattleListener = Holdable(listener) ? listener : nullptr;
}

void BattleController::Init(const BattleData* battleData, int myTeamId, BattleDataConfig* dataConfig) {
    (void)dataConfig;
    if (!battleData) {
        GameDebug::LogError("battle null");
        return;
    }
    m_State = State_NotStarted;
    MPlayerId = myTeamId;
    // A record without a level of its own uses the map id: level 0 on map 7 gives level 7.
    m_Level = battleData->level > 0 ? battleData->level : battleData->mapId;
    m_MapId = battleData->mapId;
}

void BattleController::GameStart() {
    m_State = State_Gaming;
    m_GameStartTime = engine::Time::time();
    // Told last, so that a listener asking for the state or the time already sees a playing battle
    // at 0 seconds.
    if (IBattleControllerView* l = battleListener()) l->OnBattleStart();
}

BattleResult BattleController::GetBattleResult() const {
    return {};
}

void BattleController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_LimitTime", m_LimitTime);
    v.Field("m_Camera", m_Camera);
    v.Field("m_LogicItemsParent", m_LogicItemsParent);
    v.Field("MPlayerId", MPlayerId);
}

void BattleController::Awake() {
    engine::GameObject* node = engine::GameObject::Create("Dynamic Objects");
    node->transform()->SetParent(transform(), false);
    m_DynamicWidgetsNode = node->transform();
}

void BattleController::Start() {
    engine::Camera* cam = Camera();
    if (!cam) return;
    // Both first: making a UI camera may already stack it on the main camera.
    engine::Camera* ui = PanelCommon::uiCamera();
    engine::Camera* fx = PanelCommon::uiFXCamera();
    if (!ui) return;
    const auto& stack = cam->cameraStack();
    // Finding the UI camera is taken to mean that both are stacked, which avoids adding either a
    // second time.
    if (std::find(stack.begin(), stack.end(), ui) != stack.end()) return;
    cam->AddToStack(ui);
    cam->AddToStack(fx);
}

void BattleController::Update() {
    if (m_State != State_NotStarted) {
        ++m_FrameCount;
        // Uses the engine's frame number, not m_FrameCount, so an end may be noticed up to nine
        // frames late.
        if (engine::Time::frameCount() % 10 == 0 && m_State != State_End && battleFinished()) {
            // Set before the call, so that BattleFinish sees an ended battle and later frames do
            // not enter this branch again.
            m_State = State_End;
            BattleFinish();
        }
    }
    // Runs in every state, also before the start and after the end; derived code has to check the
    // state itself.
    _Update();
}

void BattleController::OnDestroy() {
    // Reads the stored reference instead of calling Camera(), which could start a search during
    // destruction.
    if (engine::Camera* cam = m_Camera.get()) cam->ClearStack();
}

}  // namespace game
