#pragma once
// The battle HUD's panel (generic part): the home state (level title, coins, start area,
// menu buttons) and the battle state on one panel, the coin counter, the floating labels,
// and the buttons that it forwards to its display.
#include <functional>
#include <string>
#include <vector>

#include "battle/IBattleControllerView.h"
#include "engine/core/GameObject.h"
#include "ui/PanelCommon.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace game {

class BattleController;
class BattleUIWidgetInfoController;
class IBattleMainUI;
class NumController;
class NumInfoUi;

class BattleMainUI : public PanelCommon, public virtual IBattleControllerView {
    LS_COMPONENT(BattleMainUI, PanelCommon)

    // Real seconds between two ticks of the panel's own step.
    static constexpr float TickInterval = 0.5f;

    engine::Ref<NumController> numController;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> levelText;
    std::vector<engine::Ref<engine::GameObject>> battleObjs;
    std::vector<engine::Ref<engine::GameObject>> homeObjs;
    // The buttons, bound to the handlers of the same name; any may be absent.
    engine::Ref<engine::Button> goBackBtn, restartBtn, levelListBtn, adSkipLevelBtn, settingBtn;

    BattleController* battleController() const { return m_BattleController.get(); }
    BattleUIWidgetInfoController* widgetInfoController() const { return m_BattleWidgetInfoController.get(); }
    int level() const { return m_Level; }
    // The shared UI camera.
    static engine::Camera* uiCamera() { return PanelCommon::uiCamera(); }

    virtual IBattleMainUI* uiListener() const;
    virtual void SetUiListener(IBattleMainUI* listener);
    virtual void Init(BattleController* mController);
    void AddNumInfo(int showNum, engine::Transform* refer, engine::Vector3 offset, bool moveUp,
                    engine::Vector3 moveUpTargetUVPos, bool follow) override;
    // The battle starts; the HUD switches to its battle state.
    virtual void OnClickStart();

    void OnClickGoBack();
    void OnClickAdSkipLevel();
    void OnClickRestart();
    void OnClickLevelList();
    void OnClickSetting();

    // Zero without a battle camera; else the camera's viewport point of `worldPos` as a world
    // point of the UI camera, plus `offset`.
    engine::Vector3 WorldPosToUICameraPos(engine::Vector3 worldPos, engine::Vector3 offset);
    void ShowBattle();
    void ShowHome();
    bool inBattleState() const { return m_InBattle; }

    void OnBattleStart() override {}
    void OnBattleEnd(const BattleResult&) override {}

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // A click on `button` (when there is one) runs `handler` on `panel` while the panel lives.
    template <class P>
    static void BindClick(const engine::Ref<engine::Button>& button, P* panel, void (P::*handler)()) {
        engine::Ref<P> self = panel;
        BindClick(button, [self, handler] {
            if (self) (self.get()->*handler)();
        });
    }
    static void BindClick(const engine::Ref<engine::Button>& button, std::function<void()> handler);

    // The panel's half-second tick (no visible effect).
    virtual void Tick() {}
    void SetLevel(int level);

    engine::Ref<BattleController> m_BattleController;
    engine::Ref<BattleUIWidgetInfoController> m_BattleWidgetInfoController;
    int m_Level = 0;
    float m_LastUpdateTime = 0;

private:
    void BindButtons();

    // A display is a component that can go away: the pointer counts only while the object
    // it belongs to lives.
    IBattleMainUI* m_UIListener = nullptr;
    engine::Ref<engine::Object> m_UIListenerObject;
    bool m_UIListenerIsObject = false;
    bool m_InBattle = false;
};

}  // namespace game
