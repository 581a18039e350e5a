/*
 * Draws a finished battle and passes button presses on. Awake wires the buttons once, then Init
 * stores the result, picks the win or lose half and starts the stars and the delayed button.
 * Presses go through uiListener() to the display, which may later call HideAdMultiBtn and
 * SetAddScore to change what is shown. The panel itself credits no coins and loads no level.
 */
#include "screens/ResultSceneUI.h"

#include <cmath>

#include "base/DoActionDelay.h"
#include "base/TextFormat.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "screens/IResultSceneUI.h"
#include "screens/ScreenButtons.h"
#include "screens/Star.h"

namespace game {

// The listener is kept as a Component reference and cast to the interface on each use. The result
// is null when none is set, when it is gone or when it does not implement the interface, so
// callers must test it.
IResultSceneUI* ResultSceneUI::uiListener() const {
    return dynamic_cast<IResultSceneUI*>(m_Listener.get());
}

// The strings are the keys under which the template's references are found, so a renamed key must
// be renamed in the template too.
void ResultSceneUI::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("addScoreText", addScoreText);
    v.Field("levelText", levelText);
    v.Field("winGo", winGo);
    v.Field("loseGo", loseGo);
    v.Field("againBtn", againBtn);
    v.Field("adMultiBtn", adMultiBtn);
    v.Field("nextBtn", nextBtn);
    v.Field("loseItBtn", loseItBtn);
    v.Field("skipBtn", skipBtn);
    v.Field("backBtn", backBtn);
    v.Field("starParent", starParent);
    v.Field("starPref", starPref);
}

void ResultSceneUI::Awake() {
    PanelCommon::Awake();
    SetShown(winGo.get(), true);
    SetShown(loseGo.get(), true);
    // The star in the template serves only as a pattern for StarSequence: it is hidden here, and
    // each clone is switched on there.
    if (Star* pref = starPref.get()) pref->gameObject()->SetActive(false);
    engine::Ref<ResultSceneUI> self = this;
    auto bind = [&](engine::GameObject* go, const char* what, void (ResultSceneUI::*handler)()) {
        // An absent button is passed over silently, as not every template needs all of them;
        // BindClick would log an error for it.
        if (go)
            BindClick(go, what, [self, handler] {
                // The click holds a Ref, not a bare this, so a press after the panel is gone does
                // nothing.
                if (self) (self.get()->*handler)();
            });
    };
    bind(againBtn.get(), "againBtn", &ResultSceneUI::OnClickAnotherGame);
    bind(adMultiBtn.get(), "adMultiBtn", &ResultSceneUI::OnClickAdMulti);
    bind(nextBtn.get(), "nextBtn", &ResultSceneUI::OnClicNext);
    // Giving up the multiplier goes on to the next level.
    bind(loseItBtn.get(), "loseItBtn", &ResultSceneUI::OnClicNext);
    bind(skipBtn.get(), "skipBtn", &ResultSceneUI::OnClickSkip);
    bind(backBtn.get(), "backBtn", &ResultSceneUI::OnClickGoBack);
}

void ResultSceneUI::Init(const PersonalResultPanelData& data) {
    m_Data = data;
    if (data.win) {
        SetShown(winGo.get(), true);
        SetShown(loseGo.get(), false);
        // StarSequence uses starPref without a test of its own, so this check has to come first.
        if (starPref && starParent) StartCoroutine(StarSequence(data.star));
        SetShown(nextBtn.get(), false);
        SetShown(loseItBtn.get(), false);
        engine::Ref<ResultSceneUI> self = this;
        DoActionDelay::DelayAction(LoseItDelay, [self] {
            if (!self) return;
            // HideAdMultiBtn may have shown the next button during the delay. Both buttons lead to
            // the same handler, so the second one then stays hidden.
            engine::GameObject* next = self->nextBtn.get();
            if (!next || !next->activeSelf()) SetShown(self->loseItBtn.get(), true);
        });
    } else {
        SetShown(winGo.get(), false);
        SetShown(loseGo.get(), true);
        // A lost level is not passed: it offers playing again or the revive video, never the
        // way on to the next level.
        SetShown(nextBtn.get(), false);
        SetShown(loseItBtn.get(), false);
    }
    if (engine::Text* t = levelText.get()) t->text = FormatArg0("level{0}", data.level);
    SetAddScore(static_cast<float>(data.coin));
}

// Called once the multiplier is paid. The next button returns only for a win, or when Init has not
// supplied a result; after a loss it stays hidden.
void ResultSceneUI::HideAdMultiBtn() {
    SetShown(adMultiBtn.get(), false);
    SetShown(loseItBtn.get(), false);
    SetShown(nextBtn.get(), !m_Data || m_Data->win);
}

// Cuts the fraction off towards zero: 12.9 shows "12". The whole-number type also keeps decimals
// out of the text.
void ResultSceneUI::SetAddScore(float coin) {
    if (engine::Text* t = addScoreText.get())
        t->text = std::to_string(static_cast<long long>(std::trunc(coin)));
}

// Makes all three stars at once with their icons off, then fills them in one by one. With stars =
// 2, indexes 0 and 1 get Init(true) and index 2 gets Init(false).
engine::Coroutine ResultSceneUI::StarSequence(int stars) {
    // Refs rather than pointers, because a star can be destroyed during one of the waits below.
    std::vector<engine::Ref<Star>> made;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::Instantiate(starPref->gameObject(), starParent.get());
        if (!go) continue;
        go->SetActive(true);
        Star* star = go->GetComponent<Star>();
        if (star && star->starIcon) star->starIcon->SetActive(false);
        made.push_back(star);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        if (Star* star = made[i].get()) star->Init(static_cast<int>(i) < stars);
        // Waits even after an entry without a Star, so the rhythm stays the same.
        co_await engine::WaitForSeconds{StarInterval};
    }
}

void ResultSceneUI::OnClickAnotherGame() {
    if (IResultSceneUI* l = uiListener()) l->OnClickAgain();
}
void ResultSceneUI::OnClickSkip() {
    if (IResultSceneUI* l = uiListener()) l->OnClickSkip();
}
void ResultSceneUI::OnClickAdMulti() {
    if (IResultSceneUI* l = uiListener()) l->OnClickAdMulti();
}
void ResultSceneUI::OnClicNext() {
    if (IResultSceneUI* l = uiListener()) l->OnClickNext();
}
void ResultSceneUI::OnClickGoBack() {
    if (IResultSceneUI* l = uiListener()) l->OnClickGoBack();
}

}  // namespace game
