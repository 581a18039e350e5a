/*
 * Checks a notice box that pops in over a dark background, runs its button callbacks and closes,
 * and a toast that pops in and flies out. Both are instantiated by view path; a test shows one
 * with Init or Show, steps time through the animation and reads the objects' state. One box serves
 * notices with buttons and bare messages in turn, so two tests start a new showing while an old
 * close is still running and check that its end does not hide the newer content.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "base/Localization.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/NoticePanel.h"
#include "ui/ToastTips.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

using game::NoticePanel;
using game::NoticePanelData;

namespace {

class Notice : public uitest::UiTest {
protected:
    void SetUp() override {
        engine::GameObject* go = game::InstantiateUI(game::ViewPath::NoticePanel, nullptr);
        ASSERT_TRUE(go);
        panel = go->GetComponent<NoticePanel>();
        ASSERT_TRUE(panel);
        h.Step();
    }
    bool BoxShown() const { return panel->m_WidgetsParent->activeSelf(); }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go->activeSelf(); }
    // The callbacks write to the fixture's log, so a test can check which button ran and how
    // often.
    NoticePanelData TwoButtons(bool selfClose = true) {
        return NoticePanelData(
            "Title", "Body", "Yes", "No", [this] { log.push_back("confirm"); },
            [this] { log.push_back("cancel"); }, selfClose);
    }
    NoticePanel* panel = nullptr;
    std::vector<std::string> log;
};

TEST_F(Notice, StartsHiddenAboveEveryCameraCanvas) {
    EXPECT_FALSE(BoxShown());
    // The box rests at scale 0, the start of its pop-in.
    EXPECT_EQ(panel->m_WidgetsParent->transform()->localScale().x, 0);
    EXPECT_FALSE(panel->blackBackground()->activeSelf());
    EXPECT_EQ(panel->uiCanvas()->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(panel->isShowingNotice());
}

struct ButtonCase {
    const char* name;
    std::string cancelText;
    bool leftShown;
};

class NoticeButtons : public Notice, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(NoticeButtons, TheLeftButtonOnlyWithACancelText) {
    // The empty cancel text, not a missing callback, is what drops the left button: both callbacks
    // are null in either case.
    panel->Init(NoticePanelData("T", "C", "OK", GetParam().cancelText, nullptr, nullptr));
    h.StepSeconds(0.5);
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(panel->isShowingNotice());
    EXPECT_TRUE(Shown(panel->rightBtnGo));
    EXPECT_EQ(Shown(panel->leftBtnGo), GetParam().leftShown);
    EXPECT_EQ(panel->titleText->text, "T");
    EXPECT_EQ(panel->contentText->text, "C");
    EXPECT_EQ(panel->btnRightText->text, "OK");
    EXPECT_NEAR(panel->m_WidgetsParent->transform()->localScale().x, 1, 1e-4);
    EXPECT_NEAR(panel->blackBackground()->GetComponent<engine::Image>()->color.a, 0.6f, 1e-3)
        << "faded back to its authored alpha";
}

INSTANTIATE_TEST_SUITE_P(Cases, NoticeButtons,
                         ::testing::Values(ButtonCase{"OneButton", "", false},
                                           ButtonCase{"TwoButtons", "No", true}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Press { Confirm, Cancel, Close };

// One press on a two-button notice. selfClose goes into the notice, calls is the log expected
// right after the press, and staysUp tells whether the box is still shown once a close would have
// ended.
struct ClickCase {
    const char* name;
    Press press;
    bool selfClose;
    std::vector<std::string> calls;
    bool staysUp;
};

class NoticeClicks : public Notice, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(NoticeClicks, CallTheirCallbackAndCloseUnlessToldNot) {
    const ClickCase& c = GetParam();
    panel->Init(TwoButtons(c.selfClose));
    h.StepSeconds(0.5);
    switch (c.press) {
        case Press::Confirm:
            panel->OnClickConfirm();
            break;
        case Press::Cancel:
            panel->OnClickCancel();
            break;
        case Press::Close:
            panel->Close();
            break;
    }
    // Compared before stepping: the callback runs inside the click, not at the end of the close.
    EXPECT_EQ(log, c.calls);
    h.StepSeconds(0.6);
    EXPECT_EQ(BoxShown(), c.staysUp);
    EXPECT_EQ(panel->isShowingNotice(), c.staysUp);
}

// Close counts as a cancel and runs that callback. With selfClose false both buttons still call
// back, but the box stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeClicks,
    ::testing::Values(ClickCase{"Confirm", Press::Confirm, true, {"confirm"}, false},
                      ClickCase{"Cancel", Press::Cancel, true, {"cancel"}, false},
                      ClickCase{"ConfirmNoSelfClose", Press::Confirm, false, {"confirm"}, true},
                      ClickCase{"CancelNoSelfClose", Press::Cancel, false, {"cancel"}, true},
                      ClickCase{"Close", Press::Close, true, {"cancel"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notice, TheTemplateButtonsAreWired) {
    panel->Init(TwoButtons());
    h.StepSeconds(0.5);
    panel->rightBtnGo->GetComponent<engine::Button>()->onClick.Invoke();
    // The first press closes the notice, so it is shown again for the left button. Init replaces
    // the old callbacks; were they added up, the second press would log "cancel" twice.
    panel->Init(TwoButtons());
    panel->leftBtnGo->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"confirm", "cancel"}));
}

TEST_F(Notice, AddedCallbacksRunAfterTheCurrentOnes) {
    panel->Init(TwoButtons());
    // Added callbacks belong to their own button, so "cancel2" must stay out of the log here.
    panel->AddOnClickCallBack([this] { log.push_back("confirm2"); }, [this] { log.push_back("cancel2"); });
    panel->OnClickConfirm();
    EXPECT_EQ(log, (std::vector<std::string>{"confirm", "confirm2"}));
}

TEST_F(Notice, AButtonWithoutACallbackOnlyCloses) {
    panel->Init(NoticePanelData("T", "C", "OK", nullptr));
    h.StepSeconds(0.5);
    panel->OnClickConfirm();
    h.StepSeconds(0.6);
    EXPECT_FALSE(BoxShown());
}

TEST_F(Notice, ANoticeShownWhileTheLastOneClosesStaysUp) {
    panel->Init(TwoButtons());
    h.StepSeconds(0.5);
    panel->OnClickConfirm();
    h.StepSeconds(0.1);  // the close is half way
    // The old close has not ended yet. If it went on, it would shrink and hide the new notice, so
    // Init has to take the box over.
    panel->Init(NoticePanelData("Next", "Second", "OK", nullptr));
    h.StepSeconds(1);
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(panel->isShowingNotice());
    EXPECT_EQ(panel->contentText->text, "Second");
    EXPECT_NEAR(panel->m_WidgetsParent->transform()->localScale().x, 1, 1e-4);
}

TEST_F(Notice, HideMsgWithoutABareMessageDoesNothing) {
    panel->Init(TwoButtons());
    h.StepSeconds(0.5);
    // No bare message is up, so this must neither close the notice nor run a callback.
    panel->HideMsg();
    h.StepSeconds(0.6);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(BoxShown());
}

TEST_F(Notice, ABareMessageHasNoTitleOrButtonsAndASecondOneOnlyChangesTheText) {
    // The second argument true makes it a bare message. It is at full scale within three frames,
    // with no pop-in and no dark background.
    panel->Init(NoticePanelData("Saving", true));
    h.Step(3);
    EXPECT_TRUE(panel->isShowingMsg());
    EXPECT_TRUE(BoxShown());
    EXPECT_FALSE(Shown(panel->leftBtnGo));
    EXPECT_FALSE(Shown(panel->rightBtnGo));
    EXPECT_FALSE(panel->titleText->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(panel->blackBackground()->activeSelf());
    EXPECT_EQ(panel->m_WidgetsParent->transform()->localScale().x, 1);
    panel->contentText->color.a = 0.5f;  // a new fade would move it
    // While a message is up, a new one replaces the text and starts no animation, which the marker
    // alpha of 0.5 shows.
    panel->Init(NoticePanelData("Saved", true));
    h.Step(3);
    EXPECT_EQ(panel->contentText->text, "Saved");
    EXPECT_EQ(panel->contentText->color.a, 0.5f);
    panel->HideMsg();
    h.StepSeconds(0.6);
    EXPECT_FALSE(panel->isShowingMsg());
    EXPECT_FALSE(BoxShown());
}

TEST_F(Notice, ABareMessageShownWhileANoticeClosesStaysUp) {
    panel->Init(TwoButtons());
    h.StepSeconds(0.5);
    panel->OnClickConfirm();
    h.StepSeconds(0.05);
    panel->Init(NoticePanelData("Saving", true));
    h.StepSeconds(1);
    EXPECT_TRUE(panel->isShowingMsg());
    EXPECT_TRUE(BoxShown()) << "the old close's late end must not hide the message";
}

TEST_F(Notice, ShortConstructorsUseTheLocalisedTitleAndButton) {
    // Title and button text come from the localisation table, and the empty left text means one
    // button.
    const NoticePanelData one("Body", [] {});
    EXPECT_EQ(one.title, game::Localization::instance().GetValue("news"));
    EXPECT_EQ(one.btnRightTxt, game::Localization::instance().GetValue("confirm"));
    EXPECT_TRUE(one.btnLeftTxt.empty());
    EXPECT_TRUE(one.selfClose);
    EXPECT_FALSE(one.onlyMsg);
    EXPECT_TRUE(NoticePanelData("Body", true).onlyMsg);
    // Without a callback argument the function is empty and tests as false.
    EXPECT_FALSE(NoticePanelData("Body").onConfirm);
}

class Toast : public uitest::UiTest {};

TEST_F(Toast, PopsInAndFliesOutThenDestroysItself) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = game::InstantiateUI(game::ViewPath::ToastTips, canvas->transform());
    ASSERT_TRUE(go);
    auto* toast = go->GetComponent<game::ToastTips>();
    ASSERT_TRUE(toast);
    toast->SetContent("Not enough coins.");
    toast->Show();
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->contentText->color.a, 0);
    h.StepSeconds(0.4);
    EXPECT_EQ(toast->contentText->text, "Not enough coins.");
    EXPECT_NEAR(toast->contentText->color.a, 1, 1e-4);
    EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-4);
    engine::Ref<engine::GameObject> ref = go;
    toast->Hide();
    // Hide ends the showing state at once, but the object lives on through its fly-out: at 0.2 s
    // it has grown past full size, at 0.6 s it is gone. The Ref makes that last check possible, as
    // a plain pointer would dangle.
    EXPECT_FALSE(toast->isShowing());
    h.StepSeconds(0.2);
    ASSERT_TRUE(ref);
    EXPECT_GT(go->transform()->localScale().x, 1.0f);
    h.StepSeconds(0.4);
    EXPECT_FALSE(ref) << "destroyed at the end of its fade";
}

}  // namespace
