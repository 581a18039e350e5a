// The HUD's floating labels and battle tips, on the HUD template without a level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "harness/GameHarness.h"
#include "roles/RoleEntity.h"
#include "screens/BattleTips.h"
#include "screens/BattleTipsCtrl.h"
#include "screens/MBattleMainUI.h"
#include "screens/MBattleUIWidgetInfoCtrl.h"
#include "screens/NumInfoUi.h"
#include "screens/PlayerInfo.h"
#include "ui/ToastTips.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

namespace {

class HudLabels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* go = game::InstantiateUI(game::ViewPath::BattlePanel, nullptr);
        ASSERT_NE(go, nullptr);
        panel = go->GetComponent<game::MBattleMainUI>();
        ASSERT_NE(panel, nullptr);
        // `true` includes inactive objects in the search, so the controllers are found even if the
        // template starts with them switched off.
        labels = go->GetComponentInChildren<game::MBattleUIWidgetInfoCtrl>(true);
        tips = go->GetComponentInChildren<game::BattleTipsCtrl>(true);
        ASSERT_NE(labels, nullptr);
        ASSERT_NE(tips, nullptr);
        h.Step();
    }
    // The live number labels under the labels' parent.
    std::vector<game::NumInfoUi*> NumberLabels() const {
        std::vector<game::NumInfoUi*> out;
        // Two kinds of label must not be counted: the template that new labels are copied from,
        // which may sit under the same parent, and labels already marked for destruction but not
        // yet removed.
        for (game::NumInfoUi* n :
             labels->numInfoParent->gameObject()->GetComponentsInChildren<game::NumInfoUi>())
            if (n != labels->numInfoUiPref.get() && !n->IsDestroyPending()) out.push_back(n);
        return out;
    }
    // Built with the fixture object, so the engine is running before SetUp creates the first UI
    // object.
    engine::test::Harness h{engine::test::GameHarnessOptions()};
    game::MBattleMainUI* panel = nullptr;
    game::MBattleUIWidgetInfoCtrl* labels = nullptr;
    game::BattleTipsCtrl* tips = nullptr;
};

TEST_F(HudLabels, ANumberLabelShowsItsSignAndGoesAfterASecond) {
    struct Case {
        int num;
        std::string text;
        bool minusColour;
    };
    engine::GameObject* target = engine::GameObject::Create("Target");
    // Zero counts as a gain: it gets the plus sign and not the minus colour. The sign stands apart
    // from the digits, so -3 reads "- 3".
    for (const Case& c : std::vector<Case>{{-3, "- 3", true}, {0, "+ 0", false}, {12, "+ 12", false}}) {
        SCOPED_TRACE(c.num);
        panel->AddNumInfo(c.num, target->transform(), {}, true, {0, 50, 0}, false);
        std::vector<game::NumInfoUi*> shown = NumberLabels();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->numText->text, c.text);
        EXPECT_EQ(shown[0]->numText->color == shown[0]->minusColor, c.minusColour);
        h.StepSeconds(0.4);
        EXPECT_NEAR(shown[0]->transform()->localScale().x, 1, 1e-4) << "popped in";
        // 0.4 s and 0.7 s make 1.1 s, just past the label's life of one second. The parent is then
        // empty again, which the next case needs to find exactly one label.
        h.StepSeconds(0.7);
        EXPECT_TRUE(NumberLabels().empty());
    }
}

TEST_F(HudLabels, ARolesLabelIsReusedUntilHidden) {
    engine::GameObject* go = engine::GameObject::Create("Role");
    auto* role = go->AddComponent<game::RoleEntity>();
    // Adds the offset to the role's position; with the empty offset used here the label lands
    // exactly on the role.
    auto place = [](engine::Vector3 p, engine::Vector3 o) { return p + o; };
    game::PlayerInfo* first = labels->ShowPlayerInfo(role, 0.87f, place, {});
    ASSERT_NE(first, nullptr);
    // Another height for the same role still returns the existing label, so callers can ask
    // repeatedly without piling up labels.
    EXPECT_EQ(labels->ShowPlayerInfo(role, 0.5f, place, {}), first);
    EXPECT_EQ(first->reference(), role->transform());
    engine::Ref<game::PlayerInfo> firstRef = first;
    // The id is kept because a new label may be allocated at the old one's address, so comparing
    // pointers could not tell them apart.
    const int firstId = first->GetInstanceID();
    panel->HidePlayerInfo(role);
    h.Step();
    EXPECT_FALSE(firstRef) << "hiding destroys it";
    game::PlayerInfo* second = labels->ShowPlayerInfo(role, 0.5f, place, {});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    go->transform()->SetPosition({3, 4, 0});
    h.Step();
    EXPECT_EQ(second->transform()->position(), (engine::Vector3{3, 4, 0})) << "it follows the role";
}

// A tip of equal priority also replaces the showing one; only a lower one is refused, and then
// ShowTips returns null and the first tip stays.
TEST_F(HudLabels, TipsGiveWayOnlyToAHigherPriority) {
    struct Case {
        const char* name;
        int first, second;
        bool secondShown;
    };
    const std::vector<Case> cases{
        {"Lower", 2, 1, false},
        {"Equal", 1, 1, true},
        {"Higher", 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own keys, because asking for a key that is still showing returns the
        // existing tip instead of a new one.
        const std::string a = std::string("A") + c.name, b = std::string("B") + c.name;
        game::ToastTips* first = tips->ShowTips(a, c.first, "first");
        ASSERT_NE(first, nullptr);
        game::ToastTips* second = tips->ShowTips(b, c.second, "second");
        EXPECT_EQ(second != nullptr, c.secondShown);
        // A replaced tip is only hidden at this point, not yet destroyed, so it can still be asked
        // for its state.
        EXPECT_EQ(first->isShowing(), !c.secondShown);
        if (second) {
            EXPECT_EQ(second->Priority, c.second);
            EXPECT_EQ(second->contentText->text, "second");
            tips->HideTips(b);
            EXPECT_FALSE(second->isShowing());
        } else {
            tips->HideTips(a);
        }
        // Gives the hidden tips time to finish leaving before the next case shows its own.
        h.StepSeconds(0.6);
    }
}

TEST_F(HudLabels, AShowingTipKeepsItsPriorityAndContent) {
    game::ToastTips* tip = tips->ShowTips(game::BattleTips::BattleStart, 2, "Go!");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tips->ShowTips(game::BattleTips::BattleStart, 0, "Again"), tip);
    EXPECT_EQ(tip->Priority, 2);
    EXPECT_EQ(tip->contentText->text, "Go!");
    // Priority 1 loses to the kept 2. Had the repeated call lowered the showing tip to 0, this one
    // would have been accepted.
    EXPECT_EQ(tips->ShowTips(game::BattleTips::NearlyTimeOut, 1, "Hurry"), nullptr);
}

}  // namespace
