/*
 * Runs one panel with a home state and a battle state, two lists of objects that are switched in
 * opposition. Awake binds the buttons and starts in the home state; Init later supplies the
 * battle, whose level fills the title and whose camera places the floating labels. Menu clicks go
 * through uiListener() to the display, while OnClickStart() acts on the battle directly. Until
 * Init has supplied a battle, the start click does nothing and label positions come out as zero.
 */
#include "screens/BattleMainUI.h"

#include "app/root/Game.h"
#include "app/user/GameUser.h"
#include "battle/BattleController.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/BattleUIWidgetInfoController.h"
#include "screens/IBattleMainUI.h"
#include "screens/ScreenText.h"
#include "ui/NumController.h"

namespace game {

void BattleMainUI::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("numController", numController);
    v.Field("userName", userName);
    v.Field("levelText", levelText);
    v.Field("battleObjs", battleObjs);
    v.Field("homeObjs", homeObjs);
    v.Field("goBackBtn", goBackBtn);
    v.Field("restartBtn", restartBtn);
    v.Field("levelListBtn", levelListBtn);
    v.Field("adSkipLevelBtn", adSkipLevelBtn);
    v.Field("settingBtn", settingBtn);
}

IBattleMainUI* BattleMainUI::uiListener() const {
    // A listener that is an engine object counts as gone once that object is. One that is no
    // engine object has no lifetime to watch, so its raw pointer is returned as it is.
    if (m_UIListenerIsObject && !m_UIListenerObject) return nullptr;
    return m_UIListener;
}

void BattleMainUI::SetUiListener(IBattleMainUI* listener) {
    m_UIListener = listener;
    // The interface itself is not an engine object, so the cast looks for the object behind it. A
    // null listener gives null here too, which clears all three fields.
    auto* object = dynamic_cast<engine::Object*>(listener);
    m_UIListenerObject = object;
    m_UIListenerIsObject = object != nullptr;
}

void BattleMainUI::Awake() {
    PanelCommon::Awake();
    m_BattleWidgetInfoController = GetComponentInChildren<BattleUIWidgetInfoController>(true);
    ShowHome();
    // Blanks the title, so Init() has to come after Awake for its level to stay visible.
    if (engine::Text* t = levelText.get()) t->text.clear();
    BindButtons();
}

void BattleMainUI::BindClick(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(handler));
}

void BattleMainUI::BindButtons() {
    // The buttons are bound once, to the panel and not to the listener. Each handler asks for the
    // listener at click time, so SetUiListener() may come before or after this and may change
    // later.
    BindClick(goBackBtn, this, &BattleMainUI::OnClickGoBack);
    BindClick(restartBtn, this, &BattleMainUI::OnClickRestart);
    BindClick(levelListBtn, this, &BattleMainUI::OnClickLevelList);
    BindClick(adSkipLevelBtn, this, &BattleMainUI::OnClickAdSkipLevel);
    BindClick(settingBtn, this, &BattleMainUI::OnClickSetting);
}

void BattleMainUI::Init(BattleController* mController) {
    m_BattleController = mController;
    // A null battle keeps the level and title of the previous one.
    if (mController) SetLevel(mController->level());
}

void BattleMainUI::SetLevel(int level) {
    m_Level = level;
    if (engine::Text* t = levelText.get()) t->text = LocalizedFormat("level_title", level);
}

void BattleMainUI::Start() {
    PanelCommon::Start();
    // A counter already set in the field wins; the children are searched only when it is empty.
    if (!numController) numController = GetComponentInChildren<NumController>(true);
    Game* root = Game::Instance();
    GameUser* user = root ? root->user() : nullptr;
    if (!user) {
        // Opened on its own: no coins to show.
        if (NumController* n = numController.get()) n->gameObject()->SetActive(false);
        return;
    }
    if (engine::Text* t = userName.get()) t->text = user->name();
    if (NumController* n = numController.get()) n->Init(*user);
}

void BattleMainUI::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // With the last tick at 10.0, a frame at 10.4 returns and one at 10.5 ticks. The next wait
    // counts from the frame that ticked, so a long frame causes one late tick and no catching up.
    if (now - m_LastUpdateTime < TickInterval) return;
    m_LastUpdateTime = now;
    Tick();
}

void BattleMainUI::AddNumInfo(int showNum, engine::Transform* refer, engine::Vector3 offset, bool moveUp,
                              engine::Vector3 moveUpTargetUVPos, bool follow) {
    BattleUIWidgetInfoController* labels = m_BattleWidgetInfoController.get();
    if (!labels) return;
    // The label may ask for its position after the panel is gone, so the function holds a Ref and
    // answers zero in that case.
    engine::Ref<BattleMainUI> self = this;
    labels->AddNumInfo(showNum, refer, offset, moveUp, moveUpTargetUVPos, follow,
                       [self](engine::Vector3 world, engine::Vector3 off) {
                           return self ? self->WorldPosToUICameraPos(world, off) : engine::Vector3{};
                       });
}

engine::Vector3 BattleMainUI::WorldPosToUICameraPos(engine::Vector3 worldPos, engine::Vector3 offset) {
    BattleController* battle = m_BattleController.get();
    engine::Camera* cam = battle ? battle->Camera() : nullptr;
    engine::Camera* ui = uiCamera();
    if (!cam || !ui) return {};
    engine::Vector3 viewport = cam->WorldToViewportPoint(worldPos);
    // Drops the battle camera's depth, so labels of near and far objects get the same depth before
    // the UI camera. The offset is added after the conversion and so does not shrink with the
    // object's distance.
    viewport.z = 0;
    return ui->ViewportToWorldPoint(viewport) + offset;
}

void BattleMainUI::OnClickStart() {
    BattleController* battle = m_BattleController.get();
    if (!battle) return;
    battle->GameStart();
    ShowBattle();
}

void BattleMainUI::ShowBattle() {
    m_InBattle = true;
    for (auto& go : battleObjs)
        if (go) go->SetActive(true);
    // The home list comes last, so an object in both lists ends hidden here and shown after
    // ShowHome().
    for (auto& go : homeObjs)
        if (go) go->SetActive(false);
}

void BattleMainUI::ShowHome() {
    m_InBattle = false;
    for (auto& go : battleObjs)
        if (go) go->SetActive(false);
    for (auto& go : homeObjs)
        if (go) go->SetActive(true);
}

void BattleMainUI::OnClickGoBack() {
    if (IBattleMainUI* l = uiListener()) l->OnClickGoBack();
}

void BattleMainUI::OnClickAdSkipLevel() {
    if (IBattleMainUI* l = uiListener()) l->OnClickAdSkipLevel();
}

void BattleMainUI::OnClickRestart() {
    if (IBattleMainUI* l = uiListener()) l->OnClickRestart();
}

void BattleMainUI::OnClickLevelList() {
    if (IBattleMainUI* l = uiListener()) l->OnClickLevelList();
}

void BattleMainUI::OnClickSetting() {
    if (IBattleMainUI* l = uiListener()) l->OnClickSetting();
}

}  // namespace game
