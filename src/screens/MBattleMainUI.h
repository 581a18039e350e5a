#pragma once
// This game's HUD panel: the touch pad's strokes start the battle and steer the player, the
// time counter, the number toasts, the start hints, and the attack button of a boss fight.
#include "battle/IMBattleController.h"
#include "engine/math/Vector2.h"
#include "screens/BattleMainUI.h"

namespace game {

class BattleAttackBtn;
class IMBattleUI;
class JoyPad;
class MBattleController;
class MBattleSceneController;
class MBattleUIWidgetInfoCtrl;
class NumShowToast;
class SpriteNum;

class MBattleMainUI : public BattleMainUI, public IMBattleController {
    LS_COMPONENT(MBattleMainUI, BattleMainUI)

    // The time counter is redrawn on every frame whose count is a multiple of this.
    static constexpr int TimeRedrawFrames = 30;
    // The map whose start hint is the second one.
    static constexpr int SecondHintMap = 5;
    // Real seconds from the battle's end to the hand-over to the scene controller.
    static constexpr float ResultDelay = 0.6f;

    engine::Ref<SpriteNum> gameTimeText;
    engine::Ref<JoyPad> joyPad;
    // Shown instead of the pad in a boss fight.
    engine::Ref<BattleAttackBtn> battleAttackBtn;
    engine::Ref<engine::Text> uguiText;
    engine::Ref<NumShowToast> addNumToast, minusNumToast;
    engine::Ref<engine::GameObject> levelListObj;
    engine::Ref<engine::Button> startRvObj;
    engine::Ref<engine::GameObject> startAnim1, startAnim2;
    engine::Ref<engine::GameObject> testSuitBtn;
    engine::Ref<engine::GameObject> finger;
    engine::Ref<engine::Button> shopBtn, skillBtn;

    MBattleSceneController* battleSceneController() const;
    MBattleController* mBattleController() const;
    MBattleUIWidgetInfoCtrl* mBattleUiWidgetInfoCtrl() const;
    IMBattleUI* mainUIListener() const;

    // Keeps the listener as this game's display too (none when it is not one).
    void SetUiListener(IBattleMainUI* listener) override;
    void Init(BattleController* mController) override;

    // The touch pad: the first stroke point starts the battle and already steers the player.
    void OnMove(engine::Vector2 pos);
    void OnStay(engine::Vector2 pos);
    void OnStop(engine::Vector2 pos);

    void OnClickShop();
    void OnClickSkill();
    void OnClickAttack();
    void OnClickTestSuit() {}

    void OnBattleStart() override;
    void OnBattleEnd(const BattleResult& battleResult) override;
    void HidePlayerInfo(RoleEntity* role) override;
    void OnTimeOut() override {}
    void OnTriggerBoss() override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowTime();

    IMBattleUI* m_MainUIListener = nullptr;
    bool m_EndHandedOn = false;
};

}  // namespace game
