/*
 * Runs a timed script over the navigation stack, the notice and the toast. Start builds the stack,
 * its cover and the notice, then picks one of two coroutines depending on whether a next scene is
 * set. The stack calls the hooks of each screen, which clone a shared panel template and fill it
 * from a small table keyed by the view id. The coroutines sleep between steps, so objects are held
 * in Refs and checked again after each wait.
 */
#include "ui/UIDemo.h"

#include <fmt/format.h>

#include "app/LoadingSceneController.h"
#include "base/GameDebug.h"
#include "base/Localization.h"
#include "base/ResourceManager.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/resources/Asset.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/MainSceneUIChangeAnim.h"
#include "ui/NoticePanel.h"
#include "ui/ToastTips.h"
#include "ui/UITemplate.h"
#include "ui/ViewControllerNav.h"
#include "ui/ViewPath.h"

namespace game {

using engine::GameObject;

namespace {
struct ScreenLook {
    const char* id;
    const char* title;
    const char* body;
    engine::Color color;
};
// The ids here are the display ids passed to LoadDisplay in the coroutines below. The first entry
// doubles as the fallback, so the table must not be empty.
constexpr ScreenLook kScreens[] = {
    {"Home", "Home", "The first screen, shown with the cover.", {0.498f, 0.722f, 0.961f, 1}},
    {"Shop", "Skins", "The second screen replaces the first.", {1.0f, 0.780f, 0.0f, 1}},
    {"Done", "Scene changed", "Loaded through the loading screen.", {0.902f, 0.949f, 1.0f, 1}},
};

// Linear search by id; an id that is not in the table gets the first entry instead of an error, so
// the reference returned is valid for any id.
const ScreenLook& LookOf(const std::string& id) {
    for (const ScreenLook& s : kScreens)
        if (id == s.id) return s;
    return kScreens[0];
}

// A text of another language's table, for showing both languages in one run.
std::string TextIn(LanguageType language, std::string_view key) {
    // Reads the table file directly, so the language the game currently runs in is left alone. The
    // path is the data directory, a slash and the language's name.
    const std::string path = std::string(Localization::localizationDataDir) + "/" + LanguageName(language);
    auto* asset = ResourceManager::Load<engine::TextAsset>(path);
    // A missing table, like a missing key further down, yields the key itself, so the gap shows on
    // screen as a readable word and the caller needs no error path.
    if (!asset) return std::string(key);
    auto table = Localization::ParseTable(asset->text, path);
    auto it = table.find(key);
    if (it == table.end()) return std::string(key);
    // Built by appending: replacing in place draws a false overlap warning from GCC 12 at -O3.
    const std::string& escaped = it->second;
    std::string text;
    // The result can't be longer than the source, since each escaped pair shrinks to one
    // character.
    text.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        // Turns a backslash followed by 'n' into a real line break: the four characters a, \, n, b
        // become three. A backslash at the very end, or before another letter, is copied
        // unchanged.
        if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == 'n') {
            text += '\n';
            // Skips the 'n' as well, which would otherwise be copied as text on the next round.
            ++i;
        } else {
            text += escaped[i];
        }
    }
    return text;
}
}  // namespace

void UIDemoPanel::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("titleText", titleText);
    v.Field("bodyText", bodyText);
    v.Field("background", background);
}

void UIDemoView::WillLoadView() {
    ViewController::WillLoadView();
    // A screen loaded again while its panel still stands keeps that panel; a second clone would
    // leave the first without an owner.
    if (m_Panel) return;
    GameObject* go = InstantiateUI(PanelPath, transform());
    // If the template is missing, m_Panel stays empty and the next load tries again.
    m_Panel = go ? go->GetComponent<UIDemoPanel>() : nullptr;
    if (UIDemoPanel* p = m_Panel.get()) {
        const ScreenLook& look = LookOf(viewId());
        if (engine::Text* t = p->titleText.get()) t->text = look.title;
        if (engine::Text* t = p->bodyText.get()) t->text = look.body;
        if (engine::Image* bg = p->background.get()) bg->color = look.color;
        p->SetViewController(this);
    }
}

void UIDemoView::WillHideView() {
    ViewController::WillHideView();
    if (UIDemoPanel* p = m_Panel.get()) p->PlayHideAnim();
}

void UIDemoView::OnViewDelete() {
    ViewController::OnViewDelete();
    if (UIDemoPanel* p = m_Panel.get()) engine::Object::Destroy(p->gameObject());
    // Emptied at once, so that the next WillLoadView builds a new panel instead of keeping the one
    // being destroyed.
    m_Panel.Reset();
}

void UIDemo::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("nextScene", nextScene);
}

void UIDemo::Start() {
    GameObject* navGo = GameObject::Create("UIDemoNav");
    navGo->transform()->SetParent(transform(), false);
    m_Nav = navGo->AddComponent<ViewControllerNav>();
    // Without a cover the stack still works: UsesCover is then false and the screens change
    // directly.
    if (GameObject* cover = InstantiateUI(ViewPath::MainSceneUIChangeAnim, navGo->transform()))
        m_Nav->UIChangeAnimation = cover->GetComponent<MainSceneUIChangeAnim>();
    if (GameObject* notice = InstantiateUI(ViewPath::NoticePanel, transform()))
        m_Notice = notice->GetComponent<NoticePanel>();
    StartCoroutine(nextScene.empty() ? Closing() : Tour());
}

void UIDemo::Notice(bool chinese, bool twoButtons) {
    NoticePanel* notice = m_Notice.get();
    if (!notice) return;
    const LanguageType lang = chinese ? LanguageType::CN : LanguageType::EN;
    // Picks the message to suit the buttons. Notice(true, true) shows the restart text with
    // localised confirm and cancel; Notice(false, false) shows the English advert text with "OK"
    // and an empty cancel label.
    const std::string key = twoButtons ? "setting_panel_restart_content" : "ad_not_ready";
    // As the game root words its notices: "prompt" as the title, one "OK" button, or a
    // second, localised "cancel" button.
    NoticePanelData data(
        TextIn(lang, "prompt"), TextIn(lang, key), chinese ? TextIn(lang, "confirm") : "OK",
        twoButtons ? TextIn(lang, "cancel") : std::string(), [] {}, [] {});
    notice->Init(data);
}

engine::Coroutine UIDemo::Tour() {
    co_await engine::WaitForSecondsRealtime{0.1f};
    m_Nav->LoadDisplay<UIDemoView>("Home", true, {}, true);
    co_await engine::WaitForSecondsRealtime{1.5f};
    // Same class but another id, so the stack creates a second display beside "Home". "Home" keeps
    // its display object when its panel goes, and the later load finds and reuses it.
    m_Nav->LoadDisplay<UIDemoView>("Shop", true, {}, true);
    co_await engine::WaitForSecondsRealtime{1.5f};
    // Back home without the cover, the shop staying alive underneath until it is deleted.
    m_Nav->LoadDisplay<UIDemoView>("Home", false, {}, true);
    co_await engine::WaitForSecondsRealtime{1.5f};
    Notice(false, false);
    co_await engine::WaitForSecondsRealtime{1.5f};
    // The script presses the button itself, through the handler, so the tour needs no input.
    if (NoticePanel* n = m_Notice.get()) n->OnClickConfirm();
    co_await engine::WaitForSecondsRealtime{1.0f};
    Notice(true, true);
    co_await engine::WaitForSecondsRealtime{1.5f};
    if (NoticePanel* n = m_Notice.get()) n->OnClickCancel();
    co_await engine::WaitForSecondsRealtime{1.0f};
    // Declared outside the block below because Hide comes after a wait, by which time the toast
    // may be gone.
    engine::Ref<ToastTips> toast;
    if (auto* pref = ResourceManager::Load<GameObject>(ViewPath::ToastTips))
        if (auto* view = dynamic_cast<UIDemoView*>(m_Nav->GetPeek()))
            if (UIDemoPanel* panel = view->panel())
                if (GameObject* go = InstantiateUI(pref, panel->transform()))
                    toast = go->GetComponent<ToastTips>();
    if (ToastTips* t = toast.get()) {
        t->SetContent(TextIn(LanguageType::EN, "coin_not_enough"));
        t->Show();
    }
    co_await engine::WaitForSecondsRealtime{1.5f};
    if (ToastTips* t = toast.get()) t->Hide();
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (!LoadingSceneController::LoadScene(nextScene))
        GameDebug::LogError(fmt::format("UIDemo: the change to '{}' was not taken", nextScene));
}

engine::Coroutine UIDemo::Closing() {
    // Gives the newly started scene a moment before the first load.
    co_await engine::WaitForSecondsRealtime{0.05f};
    m_Nav->LoadDisplay<UIDemoView>("Done", false, {}, true);
}

}  // namespace game
