#pragma once
// This game's battle controller: the ordered rounds and the current one, the result checker,
// the win and fail flags the player's states raise, the game's layer names, the slow motion of
// a slice, the haptic pulse, and the touch operations the HUD forwards to the player.
#include <vector>

#include "battle/BattleController.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/Vector2.h"

namespace game {

class BattleResultChecker;
class BlockRound;
class GameBattleData;
class Hostage;
class IMBattleController;
class MBattleDataConfig;
class Player;
class SwordsmanCamera;

class MBattleController : public BattleController {
    LS_COMPONENT(MBattleController, BattleController)

    static constexpr const char* Layer_Widget_Name = "Widget";
    static constexpr const char* Layer_Block_Name = "Block";
    static constexpr const char* Layer_Plane_Name = "Plane1";
    static constexpr const char* Layer_Plane2_Name = "Plane2";
    static constexpr const char* Layer_Ground_Name = "Ground";
    static constexpr const char* Layer_Player_Name = "Player";
    static constexpr const char* Layer_Enemy_Name = "Enemy";
    static constexpr const char* Layer_Voxels_Name = "Voxels";
    static constexpr const char* Layer_Inetract_Name = "Inetract";
    static constexpr const char* Layer_Boss_Name = "Boss";

    // Slow motion: the dip's target scale and length (scaled seconds), the easing step per
    // frame, and how long after a slice the time scale is driven at all.
    static constexpr float SlowScale = 0.2f;
    static constexpr float SlowHoldSeconds = 0.2f;
    static constexpr float SlowEaseStep = 0.25f;
    static constexpr float SlowDriveSeconds = 4.0f;

    // Layer numbers and masks, looked up by name on every call (-1 and an empty mask when
    // the name is unknown).
    // The light blade's layer; blocks compare an entering collider's layer with it.
    static int layerWidget();
    static engine::LayerMask LayerWidgetMask();
    static int layerBlock();
    static engine::LayerMask layerBlockMask();
    // Stroke surfaces of the player's input, one per blade.
    static int layerPlane();
    static engine::LayerMask layerPlaneMask();
    static int layerPlane2();
    static engine::LayerMask layerPlane2Mask();
    static int layerGround();
    static engine::LayerMask layerGroundMask();
    // Enemy weapons test hits against it.
    static int layerPlayer();
    static engine::LayerMask layerPlayerMask();
    static int layerEnemy();
    static engine::LayerMask layerEnemyMask();
    // Blade hits and ragdoll set-up.
    static int layerVoxels();
    static engine::LayerMask layerVoxelsMask();
    // The touch-ray surface of the player's input.
    static int layerInetract();
    static engine::LayerMask layerInetractMask();
    static int layerBoss();
    static engine::LayerMask layerBossMask();

    // Round at which the next initialised battle starts (set by a revive); InitBattle
    // consumes it and resets it to 0.
    static inline int s_InitRound = 0;
    // Minimum scaled seconds between two haptic pulses.
    static inline float hapticMinInterval = 0.1f;
    // Scaled time of the last haptic pulse.
    static inline float s_LastHapticTime = 0;

    // Set by the player's win state; read by the result checker.
    bool win = false;
    // Set by the player's death state; read by the result checker.
    bool fail = false;
    // Whether slices of marked enemies slow the game down.
    bool slowAtSlice = false;

    // The level configuration given to InitBattle.
    MBattleDataConfig* mBattleDataConfig() const { return m_MBattleDataConfig.get(); }
    // The listener as this game's listener interface, or null.
    IMBattleController* IGameBattleController() const;
    IBattleControllerView* battleListener() const override;
    // Keeps the listener only when it also implements IMBattleController, else none.
    void SetBattleListener(IBattleControllerView* listener) override;
    // The result checker installed by InitBattle.
    BattleResultChecker* battleResultChecker() const { return m_BattleResultChecker.get(); }
    // The rounds in hierarchy order.
    const std::vector<engine::Ref<BlockRound>>& rounds() const { return m_Rounds; }
    int curRoundIndex() const { return m_CurRoundIndex; }
    // The current round, or null when the index is outside the rounds.
    BlockRound* curRound() const;
    // The record's firstTimeLevelGame.
    bool firstTimeLevel() const { return m_FirstTimeLevel; }
    // The player character: the one InitBattle found, else the first Player below.
    Player* me();
    // The current eased time scale of the slow motion.
    float curSpeed() const { return m_CurSpeed; }

    // Called once by the battle scene controller: initialises the rounds in order (skipping
    // those before s_InitRound), and installs the result checker.
    void InitBattle(const GameBattleData* battleData, int myPlayerId, MBattleDataConfig* dataConfig);
    // Playing from now; the current round becomes active without delay.
    void GameStart() override;
    // Moves on to the next round (the last one is activated again). Nothing after the end.
    void NextRound();
    // A slice of a marked enemy: dips the time scale toward SlowScale and eases back.
    // Nothing unless slowAtSlice is set.
    void Slow();
    // One heavy haptic pulse, at most one per hapticMinInterval, and only with the vibration
    // setting on.
    static void Haptic();

    // A hostage died: the player receives deadly damage, which fails the battle.
    void OnHostageDie(Hostage* hostage);
    // The camera rig among the children, found on first use.
    SwordsmanCamera* battleCam();
    // The skins screen opens and closes: the camera eases to its preview pose and back.
    void ShowSkinCam();
    void ShowNormalCam();
    // The skins screen chose a skin: the player shows it.
    void OnUpdateRole(int skinId);
    // The player's skin (its role id), 0 without a player.
    int skinId();

    // The HUD's touch operations: a stroke point (ignored after the end), the stroke's end
    // (always), and an attack press (no effect).
    void OptPlayerTouch(engine::Vector2 pos);
    void OptPlayerStop(engine::Vector2 pos);
    void OptPlayerAttack() {}

    // Both delegate to the result checker (not finished and an empty result without one).
    bool battleFinished() const override;
    BattleResult GetBattleResult() const override;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The result to the listener, and the time scale back to 1.
    void BattleFinish() override;
    // Slow-motion easing while not ended, and the development keys.
    void _Update() override;

private:
    void UpdateSlowMotion();
    // The development keys: S takes a screenshot, T shows the "ad_not_ready" notice.
    void DevelopmentKeys();

    engine::Ref<MBattleDataConfig> m_MBattleDataConfig;
    engine::Ref<IMBattleController> m_GameBattleListener;
    bool m_FirstTimeLevel = false;
    engine::Ref<BattleResultChecker> m_BattleResultChecker;
    std::vector<engine::Ref<BlockRound>> m_Rounds;
    engine::Ref<SwordsmanCamera> m_BattleCam;
    engine::Ref<Player> m_Me;
    int m_CurRoundIndex = 0;
    float m_BeginSlowTime = -2;
    float m_CurSpeed = 1;
};

}  // namespace game
