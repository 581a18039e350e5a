#pragma once
// The hub of a level's battle (generic part): its state (not started, playing, ended), the
// level and map, the battle clock, the listener, the parent for objects spawned during the
// battle, and the every-tenth-frame check that ends the battle. The first three layer names
// live here; the game's layers are on MBattleController.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BattleData;
class BattleDataConfig;
class IBattleControllerView;
struct BattleResult;

class BattleController : public engine::Behaviour {
    LS_COMPONENT(BattleController, engine::Behaviour)

    static constexpr int State_NotStarted = 0;
    static constexpr int State_Gaming = 1;
    static constexpr int State_End = 2;

    static constexpr const char* Layer_Default_Name = "Default";
    static constexpr const char* Layer_TransparentFX_Name = "TransparentFX";
    static constexpr const char* Layer_IgnoreRaycast_Name = "Ignore Raycast";

    // Layer numbers and one-bit masks, looked up by name on every call (-1 and 0 when unknown).
    static int layerDefault();
    static int layerDefaultMask();
    static int layerTransparentFX();
    static int layerTransparentFXMask();
    // Dying characters and sliced props move here.
    static int layerIgnoreRaycast();
    static int layerIgnoreRaycastMask();

    ~BattleController() override;

    // The battle state: State_NotStarted, State_Gaming or State_End.
    int state() const { return m_State; }
    void SetState(int state) { m_State = state; }
    // Time limit in seconds; nothing sets it in this game.
    int limitTime() const { return m_LimitTime; }
    int mapId() const { return m_MapId; }
    int level() const { return m_Level; }
    // Kept for callers; not used by the battle.
    int gameTime() const { return m_GameTime; }
    void SetGameTime(int t) { m_GameTime = t; }
    // Id of the local player's entry in the battle record.
    int myPlayerId() const { return MPlayerId; }
    // State is not "not started".
    bool GameStarted() const { return m_State != State_NotStarted; }
    // State is "playing".
    bool GamePlaying() const { return m_State == State_Gaming; }
    // State is "ended".
    bool gameEnd() const { return m_State == State_End; }
    // The battle clock: scaled seconds since the battle started, 0 while not started.
    float time() const;
    // max(ceil(limitTime − time), 0); 0 while there is no limit.
    int timeLeft() const;
    // Frames counted while the battle is started.
    int frameCount() const { return m_FrameCount; }

    // The battle camera: the one set in the scene, else the first camera below the controller.
    engine::Camera* Camera();
    // Root of the level's rounds, blocks and player.
    engine::Transform* logicItemsParent() const { return m_LogicItemsParent.get(); }
    void SetLogicItemsParent(engine::Transform* t);
    // Parent for objects spawned during the battle ("Dynamic Objects", made on creation).
    engine::Transform* dynamicWidgetsNode() const { return m_DynamicWidgetsNode.get(); }

    // The listener (the battle HUD); null when none or gone.
    virtual IBattleControllerView* battleListener() const;
    virtual void SetBattleListener(IBattleControllerView* listener);

    // Generic initialisation: state 0, player id, level (the map when level <= 0) and map.
    // A missing record logs "battle null" and changes nothing.
    void Init(const BattleData* battleData, int myTeamId, BattleDataConfig* dataConfig);
    // Called by the HUD's start control: playing from now, listener told, first round active.
    virtual void GameStart();
    // Whether the result checker says the battle is over.
    virtual bool battleFinished() const { return false; }
    // The result of the battle, from the result checker.
    virtual BattleResult GetBattleResult() const;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // The end of the battle.
    virtual void BattleFinish() {}
    // The derived part of a frame, after the end check.
    virtual void _Update() {}
    // Listeners are held weakly, which only objects allow: anything else is refused (logged).
    static bool Holdable(const IBattleControllerView* listener);

    int m_LimitTime = 0;
    int m_State = State_NotStarted;
    int m_MapId = 0;
    int m_Level = 0;
    int m_GameTime = 0;
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::Transform> m_LogicItemsParent;
    int MPlayerId = 1;
    float m_GameStartTime = 0;
    engine::Ref<engine::Transform> m_DynamicWidgetsNode;
    int m_FrameCount = 0;

private:
    engine::Ref<IBattleControllerView> m_BattleListener;
};

}  // namespace game
