/*
 * Turns touches and clicks on the battle HUD into calls on the listening display, and battle
 * events into changes of what the HUD shows. Awake and Start wire the callbacks, and Init sets the
 * counter and the start hint from the battle controller. Player input then goes through
 * mainUIListener, which may give null, in which case the input is dropped. The attack button and
 * the pad swap places between OnBattleStart and OnTriggerBoss. The first battle end is handed to
 * the scene controller after a delay; later ones are ignored.
 */
#include "screens/MBattleMainUI.h"

#include <type_traits>

#include "ads/AnalyticsEvents.h"
#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "battle/BattleResult.h"
#include "battle/MBattleController.h"
#include "battle/MBattleSceneController.h"
#include "blade/BattleAttackBtn.h"
#include "blade/JoyPad.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/IMBattleUI.h"
#include "screens/MBattleUIWidgetInfoCtrl.h"
#include "screens/SkinsListViewController.h"
#include "ui/NumShowToast.h"
#include "ui/SpriteNum.h"
#include "ui/ViewControllerNav.h"

namespace game {

namespace {
// Takes a reference to a game object or to a component; the compile-time branch is needed because
// a component is switched through its game object. An unset reference is ignored, so a widget may
// be left out of the panel.
template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (!ref) return;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        ref->SetActive(shown);
    else
        ref->gameObject()->SetActive(shown);
}
}  // namespace

// Hands over the base panel's fields first, then this class's own; a widget missing from this list
// would not reach the visitor.
void MBattleMainUI::VisitFields(engine::FieldVisitor& v) {
    BattleMainUI::VisitFields(v);
    v.Field("gameTimeText", gameTimeText);
    v.Field("joyPad", joyPad);
    v.Field("battleAttackBtn", battleAttackBtn);
    v.Field("uguiText", uguiText);
    v.Field("addNumToast", addNumToast);
    v.Field("minusNumToast", minusNumToast);
    v.Field("levelListObj", levelListObj);
    v.Field("startRvObj", startRvObj);
    v.Field("startAnim1", startAnim1);
    v.Field("startAnim2", startAnim2);
    v.Field("testSuitBtn", testSuitBtn);
    v.Field("finger", finger);
    v.Field("shopBtn", shopBtn);
    v.Field("skillBtn", skillBtn);
}

// Looked up among the parents on each call, not cached; callers must be ready for null.
MBattleSceneController* MBattleMainUI::battleSceneController() const {
    return GetComponentInParent<MBattleSceneController>(true);
}

// Null when there is no controller or it is of another type, so ShowTime then leaves the counter
// alone.
MBattleController* MBattleMainUI::mBattleController() const {
    return dynamic_cast<MBattleController*>(m_BattleController.get());
}

MBattleUIWidgetInfoCtrl* MBattleMainUI::mBattleUiWidgetInfoCtrl() const {
    return dynamic_cast<MBattleUIWidgetInfoCtrl*>(m_BattleWidgetInfoController.get());
}

// m_MainUIListener is a raw pointer that cannot tell when its display is gone, so the base class's
// listener is checked first. Read it through this method only.
IMBattleUI* MBattleMainUI::mainUIListener() const {
    // The same display as the generic listener, while it lives.
    return uiListener() ? m_MainUIListener : nullptr;
}

void MBattleMainUI::SetUiListener(IBattleMainUI* listener) {
    BattleMainUI::SetUiListener(listener);
    // A cross-cast between two interfaces of one object; it gives null for a display that does not
    // implement IMBattleUI.
    m_MainUIListener = dynamic_cast<IMBattleUI*>(listener);
}

void MBattleMainUI::Awake() {
    BattleMainUI::Awake();
    BindClick(shopBtn, this, &MBattleMainUI::OnClickShop);
    BindClick(skillBtn, this, &MBattleMainUI::OnClickSkill);
    // The callbacks hold a reference and test it, so a click that comes after the panel is gone
    // does nothing.
    engine::Ref<MBattleMainUI> self = this;
    if (BattleAttackBtn* attack = battleAttackBtn.get())
        attack->onClick = [self] {
            if (self) self->OnClickAttack();
        };
    SetShown(battleAttackBtn, false);
    SetShown(finger, false);
    // The level list is hidden together with this text; with no text set it keeps its state.
    if (engine::Text* t = uguiText.get()) {
        t->gameObject()->SetActive(false);
        SetShown(levelListObj, false);
    }
    SetShown(testSuitBtn, false);
}

void MBattleMainUI::Init(BattleController* mController) {
    BattleMainUI::Init(mController);
    if (!mController) return;
    if (SpriteNum* time = gameTimeText.get()) {
        // A limit of 0 or less hides the counter, which also keeps ShowTime from redrawing it. A
        // limit of 90 starts it at 90.
        if (mController->limitTime() <= 0)
            time->gameObject()->SetActive(false);
        else
            time->SetNum(mController->limitTime());
    }
    if (NumShowToast* t = addNumToast.get()) t->gameObject()->SetActive(false);
    if (NumShowToast* t = minusNumToast.get()) t->gameObject()->SetActive(false);
    // Exactly one hint is switched on: map 5 gets startAnim2, another map startAnim1.
    const bool second = mController->mapId() == SecondHintMap;
    SetShown(startAnim1, !second);
    SetShown(startAnim2, second);
}

void MBattleMainUI::Start() {
    BattleMainUI::Start();
    JoyPad* pad = joyPad.get();
    if (!pad) return;
    engine::Ref<MBattleMainUI> self = this;
    pad->onMove = [self](engine::Vector2 p) {
        if (self) self->OnMove(p);
    };
    pad->onStop = [self](engine::Vector2 p) {
        if (self) self->OnStop(p);
    };
    pad->onStay = [self](engine::Vector2 p) {
        if (self) self->OnStay(p);
    };
}

void MBattleMainUI::OnMove(engine::Vector2 pos) {
    BattleController* battle = m_BattleController.get();
    // Each move asks for a start until GameStarted() is true. The start comes before the point is
    // passed on, so that point is not sent to a battle nobody has asked to begin.
    if (battle && !battle->GameStarted()) OnClickStart();
    if (IMBattleUI* l = mainUIListener()) l->OnOptMove(pos);
}

void MBattleMainUI::OnStay(engine::Vector2 pos) {
    if (IMBattleUI* l = mainUIListener()) l->OnOptStay(pos);
}

void MBattleMainUI::OnStop(engine::Vector2 pos) {
    if (IMBattleUI* l = mainUIListener()) l->OnOptStop(pos);
}

void MBattleMainUI::OnClickShop() {
    GameDebug::Log("OnClickShop");
    ViewController* display = controller();
    ViewControllerNav* nav = display ? display->parentNav() : nullptr;
    if (!nav) {
        GameDebug::LogError("OnClickShop: the HUD is not on a navigation stack");
        return;
    }
    // Replaces the HUD, which the skins screen builds again when it goes back.
    auto* skins = nav->LoadDisplay<SkinsListViewController>();
    MBattleSceneController* scene = battleSceneController();
    // With no scene controller the list data is requested for a null user.
    if (skins) skins->Init(SkinsListViewController::GetSkinsListVCData(scene ? scene->gameUser() : nullptr));
}

void MBattleMainUI::OnClickSkill() {
    if (IMBattleUI* l = mainUIListener()) l->OnOptSkill();
}

void MBattleMainUI::OnClickAttack() {
    if (IMBattleUI* l = mainUIListener()) l->OnOptAttack();
}

void MBattleMainUI::OnBattleStart() {
    ShowBattle();
    // Undoes the boss layout, so a battle begins with the pad whatever was shown before.
    SetShown(battleAttackBtn, false);
    SetShown(joyPad, true);
    AnalyticsEvents::SendBattleStart(m_Level);
}

void MBattleMainUI::OnTriggerBoss() {
    SetShown(battleAttackBtn, true);
    SetShown(joyPad, false);
}

void MBattleMainUI::HidePlayerInfo(RoleEntity* role) {
    if (MBattleUIWidgetInfoCtrl* labels = mBattleUiWidgetInfoCtrl()) labels->HidePlayerInfo(role);
}

void MBattleMainUI::OnBattleEnd(const BattleResult& battleResult) {
    // One battle, one result screen.
    if (m_EndHandedOn) return;
    // Set before the delay, so a second end during the wait starts no second hand-over and sends
    // no second analytics event. It is never cleared: one panel reports one battle.
    m_EndHandedOn = true;
    engine::Ref<MBattleMainUI> self = this;
    // Copied because the caller's reference may no longer be valid when the delayed call runs.
    const BattleResult result = battleResult;
    DoActionDelay::DelayAction(ResultDelay, [self, result] {
        if (!self) return;
        if (MBattleSceneController* scene = self->battleSceneController()) scene->GotoResultScene(result);
    });
    // Sent at once, without waiting for the result screen.
    AnalyticsEvents::SendBattleEnd(battleResult.level, battleResult.win);
}

void MBattleMainUI::Update() {
    BattleMainUI::Update();
    // Redraws on frames 0, 30, 60 and so on, which is about twice a second at 60 frames per
    // second.
    if (engine::Time::frameCount() % TimeRedrawFrames == 0) ShowTime();
}

void MBattleMainUI::ShowTime() {
    SpriteNum* time = gameTimeText.get();
    // A counter hidden by Init, or by an inactive parent, is skipped.
    if (!time || !time->gameObject()->activeInHierarchy()) return;
    if (MBattleController* battle = mBattleController()) time->SetNum(battle->timeLeft());
}

}  // namespace game
