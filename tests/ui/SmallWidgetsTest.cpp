// Small widgets: the toggle group's single choice, the timed and the staged progress bars,
// the sprite-sheet frames and the screen fit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/ListToggleItem.h"
#include "ui/ListTogglesGroup.h"
#include "ui/NormalSceneLoadingAnim.h"
#include "ui/SliderAnim.h"
#include "ui/SliderValueChange.h"
#include "ui/SpriteFitScreen.h"
#include "ui/TextureSheetAnim.h"

namespace {

using game::ListToggleItem;
using game::ListTogglesGroup;

// Fixture for the widget tests: the helpers build widgets from bare objects on the engine that the
// base fixture steps through h, and each test sets the public fields its widget needs.
class SmallWidgets : public uitest::UiTest {
protected:
    // A group of three items with the ids 1, 2 and 3.
    ListTogglesGroup* Group() {
        // The items are appended in id order, so the item at index i starts with id i + 1; the
        // tests index toggleItems on that assumption.
        engine::GameObject* root = engine::GameObject::Create("Languages");
        auto* group = root->AddComponent<ListTogglesGroup>();
        for (int id = 1; id <= 3; ++id) {
            engine::GameObject* go = engine::GameObject::Create("Item" + std::to_string(id));
            go->transform()->SetParent(root->transform(), false);
            // The toggle goes on before the item, because nothing here assigns the item's
            // m_Toggle, which Click dereferences.
            go->AddComponent<engine::Toggle>();
            auto* item = go->AddComponent<ListToggleItem>();
            item->id = id;
            group->toggleItems.emplace_back(item);
        }
        return group;
    }
    static std::vector<bool> States(const ListTogglesGroup* g) {
        std::vector<bool> out;
        for (auto& item : g->toggleItems) out.push_back(item->isOn());
        return out;
    }
    // The player's click on an item.
    static void Click(ListToggleItem* item) { item->m_Toggle->SetIsOn(true); }

    // Returns the slider and hands its object back through go, since the tests add the driving
    // component to that same object.
    engine::Slider* Bar(engine::GameObject*& go) {
        go = engine::GameObject::Create("Bar");
        engine::RectTransform::Of(go);
        return go->AddComponent<engine::Slider>();
    }
};

TEST_F(SmallWidgets, TheToggleGroupKeepsOneChoiceAndReportsOnlyThePlayersChanges) {
    struct Case {
        const char* name;
        int defaultValue;
        std::vector<bool> states;
        std::vector<int> reported;
    };
    // A default is matched against item ids, not positions: 2 turns on the second item and is
    // reported, while 9 matches no id, so nothing turns on and nothing is reported.
    const std::vector<Case> cases{
        {"DefaultIsOn", 2, {false, true, false}, {2}},
        {"UnknownDefaultLeavesAllOff", 9, {false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListTogglesGroup* g = Group();
        h.StepSeconds(0.6);  // past the items' quiet time
        std::vector<int> reported;
        g->Init([&reported](int v) { reported.push_back(v); }, c.defaultValue);
        h.Step();
        EXPECT_EQ(States(g), c.states);
        EXPECT_EQ(reported, c.reported);
        // Drops the report of the default; otherwise the first case would read 2, 3 after the
        // click instead of 3 alone.
        reported.clear();

        Click(g->toggleItems[2].get());
        EXPECT_EQ(States(g), (std::vector<bool>{false, false, true})) << "one choice at a time";
        EXPECT_EQ(reported, std::vector<int>{3});
        // Despite its name, selectIndex gives the id of the chosen item: the item at position 2
        // has id 3.
        EXPECT_EQ(g->selectIndex(), 3);
        // This goes through the item's own SetIsOn, whereas Click goes to the toggle beneath it;
        // only the second route counts as the player's.
        g->toggleItems[0]->SetIsOn(true);
        EXPECT_EQ(reported, std::vector<int>{3}) << "a change from code is not reported";
    }
}

// Two values for three items, so both the listed ids and the fallback are covered.
TEST_F(SmallWidgets, TheToggleGroupGivesItemsTheIdsOfAValueList) {
    ListTogglesGroup* g = Group();
    h.StepSeconds(0.6);
    int reported = -1;
    const std::vector<int> values{10, 20};
    // The default 2 belongs to the third item only after the ids are replaced; before that, id 2
    // was the second item. Init therefore has to assign the ids before it picks the default, and
    // it reports the choice without waiting for a step.
    g->Init([&reported](int v) { reported = v; }, &values, 2);
    EXPECT_EQ(g->toggleItems[0]->id, 10);
    EXPECT_EQ(g->toggleItems[1]->id, 20);
    EXPECT_EQ(g->toggleItems[2]->id, 2) << "past the list: its index";
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(g->toggleItems[2]->isOn());
}

TEST_F(SmallWidgets, AClickInAnItemsFirstHalfSecondIsNotReported) {
    ListTogglesGroup* g = Group();
    std::vector<int> reported;
    // Init runs without the usual 0.6 second wait, so the items are still in their quiet time when
    // the first click comes.
    g->Init([&reported](int v) { reported.push_back(v); }, 1);
    reported.clear();
    Click(g->toggleItems[1].get());
    EXPECT_TRUE(reported.empty());
    h.StepSeconds(0.6);
    // A different item is clicked this time, so the click is a change of choice whatever the
    // earlier one did.
    Click(g->toggleItems[2].get());
    EXPECT_EQ(reported, std::vector<int>{3});
}

TEST_F(SmallWidgets, TheTimedBarFillsOverItsTimeAndReportsOnce) {
    engine::GameObject* go = nullptr;
    engine::Slider* slider = Bar(go);
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    auto* bar = go->AddComponent<game::SliderAnim>();
    bar->loadingSlider = slider;
    bar->loadingProgressText = label;

    // The label shows the slider's value as a percentage with one decimal, so the minimum of 0.07
    // reads 7.0%.
    bar->ResetAnim();
    EXPECT_FLOAT_EQ(slider->value(), game::SliderAnim::MinShown) << "never less than a sliver";
    EXPECT_EQ(label->text, "7.0%");
    bar->SetSliderValue(0.5f);
    EXPECT_EQ(label->text, "50.0%");

    int ends = 0;
    // The bar starts from its current value, not from the minimum: after 0.5 of 1 second it stands
    // at 0.5 + 0.5 * 0.5 = 0.75. The tolerance absorbs the frame steps.
    bar->PlaySlider(1.0f, [&ends] { ++ends; });
    h.StepSeconds(0.5);
    EXPECT_NEAR(slider->value(), 0.75f, 0.05f) << "half way from 0.5 to full";
    EXPECT_EQ(ends, 0);
    h.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(ends, 1);
    // Runs well past the end to show that the callback does not fire again on later frames.
    h.StepSeconds(1);
    EXPECT_EQ(ends, 1);

    // A hidden bar cannot move, and still reports.
    bar->ResetAnim();
    // Hidden before the call, so the callback has to arrive without the bar's movement; a caller
    // waiting for the end would otherwise hang. The count goes from 1 to 2 while the slider keeps
    // its reset value.
    go->SetActive(false);
    bar->PlaySlider(0.2f, [&ends] { ++ends; });
    h.StepSeconds(0.3);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(slider->value(), game::SliderAnim::MinShown);
}

TEST_F(SmallWidgets, TheLoadingScreensBarRunsItsInLoadingPhase) {
    engine::GameObject* go = nullptr;
    engine::Slider* slider = Bar(go);
    auto* bar = go->AddComponent<game::SliderAnim>();
    bar->loadingSlider = slider;
    engine::GameObject* screen = engine::GameObject::Create("Loading");
    engine::RectTransform::Of(screen);
    // Only the bar is wired up; trans and inloadingText stay unassigned, so all three phases must
    // run without them.
    auto* anim = screen->AddComponent<game::NormalSceneLoadingAnim>();
    anim->sliderAnim = bar;
    anim->loadingAnimTime = 0.5f;
    bar->ResetAnim();

    bool shown = false, loaded = false, hidden = false;
    anim->PlayShowAnimation([&] { shown = true; });
    h.StepSeconds(0.3);
    // An assertion rather than an expectation, because the later phases mean nothing if the show
    // never ended.
    ASSERT_TRUE(shown);
    anim->PlayInLoadingAnimation([&] { loaded = true; });
    h.StepSeconds(0.25);
    EXPECT_FALSE(loaded);
    EXPECT_GT(slider->value(), game::SliderAnim::MinShown);
    // 0.25 + 0.35 = 0.6 seconds in total, past the 0.5 second phase.
    h.StepSeconds(0.35);
    EXPECT_TRUE(loaded);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    anim->PlayHideAnimation([&] { hidden = true; });
    h.StepSeconds(0.6);
    EXPECT_TRUE(hidden);
    EXPECT_FLOAT_EQ(slider->value(), game::SliderAnim::MinShown) << "ready for the next load";
}

TEST_F(SmallWidgets, TheStagedBarRestartsAtEachStage) {
    engine::GameObject* go = nullptr;
    engine::Slider* slider = Bar(go);
    engine::GameObject* fill = engine::GameObject::Create("Fill Area");
    // Nothing passes this child to the widget, which has to reach it through the bar's hierarchy,
    // so it is attached before the component is added.
    fill->transform()->SetParent(go->transform(), false);
    auto* staged = go->AddComponent<game::SliderValueChange>();
    // The limits are given out of order on purpose: Init sorts them, and the stage arithmetic
    // relies on ascending limits.
    staged->Init(0, std::vector<int64_t>{100, 10, 40});
    EXPECT_EQ(staged->maxValueList, (std::vector<int64_t>{10, 40, 100}));
    EXPECT_FALSE(fill->activeSelf()) << "an empty bar hides its fill";
    struct Stage {
        int64_t value;
        int index;
        int64_t size, inStage;
    };
    // The limits 10, 40 and 100 are cumulative, so the stages are 10, 30 and 60 wide. A total of
    // 25 lies in stage 1, at 25 - 10 = 15 of 30; 70 lies in stage 2, at 70 - 40 = 30 of 60.
    for (const Stage& s : std::vector<Stage>{{5, 0, 10, 5}, {25, 1, 30, 15}, {70, 2, 60, 30}}) {
        staged->Init(s.value, staged->maxValueList);
        EXPECT_EQ(staged->curIndex(), s.index) << s.value;
        EXPECT_EQ(staged->CurDegreeMaxValue(), s.size) << s.value;
        EXPECT_EQ(staged->curDegreeValue(), s.inStage) << s.value;
        EXPECT_NEAR(slider->value(), static_cast<float>(s.inStage) / static_cast<float>(s.size), 1e-5);
    }
    // The update plays over frames, hence the 80 steps before the checks. The total stops at 100,
    // which is 60 of 60 in the last stage, so the bar ends full.
    staged->OnUpdateValue(500);
    h.Step(80);
    EXPECT_EQ(staged->totalValue(), 100) << "capped at the last stage";
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(fill->activeSelf());
}

// A sheet on a material of its own, for the frame arithmetic.
class SheetOnMaterial : public game::TextureSheetAnim {
    LS_COMPONENT(SheetOnMaterial, game::TextureSheetAnim)
    engine::Material* mat = nullptr;

protected:
    // The base class gets the material it scales and offsets through this hook. It returns null
    // until the test assigns mat, which happens before the first step.
    engine::Material* GetRenderingMaterial() override { return mat; }
};

TEST_F(SmallWidgets, ASheetOfFourByFourLoopsThroughItsSixteenFrames) {
    engine::GameObject* go = engine::GameObject::Create("Sheet");
    auto* sheet = go->AddComponent<SheetOnMaterial>();
    sheet->mat = h.engine().CreateAsset<engine::Material>();
    sheet->SetRow(4);
    sheet->SetCol(4);
    // The end index is exclusive: the frames run from 0 to 15, and 16 wraps to 0.
    sheet->AnimEndIndex = 16;
    sheet->fps = 10;
    h.Step();
    EXPECT_EQ(sheet->mat->mainTextureScale(), (engine::Vector2{0.25f, 0.25f}));
    std::vector<int> seen;
    // No engine step runs inside this loop, so the sheet's own playback cannot move the index. The
    // 20 advances give 1 to 15, then 0 to 4.
    for (int i = 0; i < 20; ++i) {
        sheet->SetCurIndex(sheet->curIndex() + 1);
        seen.push_back(sheet->curIndex());
    }
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen[14], 15);
    EXPECT_EQ(seen[15], 0) << "after the last frame the first";
    // Texture offsets count from the bottom, so rows are flipped: frame 5 is column 1, row 1,
    // giving x = 1 * 0.25 and y = 1 - 2 * 0.25 = 0.5.
    EXPECT_EQ(sheet->FrameOffset(0), (engine::Vector2{0, 0.75f})) << "the top-left cell first";
    EXPECT_EQ(sheet->FrameOffset(5), (engine::Vector2{0.25f, 0.5f}));
    sheet->SetCurIndex(6);
    EXPECT_EQ(sheet->mat->mainTextureOffset(), sheet->FrameOffset(6));
}

TEST_F(SmallWidgets, TheScreenFitScales) {
    engine::GameObject* go = engine::GameObject::Create("Backdrop");
    auto* fit = go->AddComponent<game::SpriteFitScreen>();
    // The weight between fitting the height (0) and the width (1). With r = 2 the blend is 1 + (2
    // - 1) * 0.5 = 1.5.
    fit->baseOnWidth = 0.5f;
    struct Case {
        game::SpriteFitScreen::FitType type;
        float r;
        engine::Vector3 scale;
    };
    // At r = 1 both modes leave the scale alone. At r = 2 the proportional mode uses 1.5 on both
    // axes, and the other divides r and 1 by 1.5, so x / y stays equal to r.
    const std::vector<Case> cases{
        {game::SpriteFitScreen::FitType::EqualProportion, 1.0f, {1, 1, 1}},
        {game::SpriteFitScreen::FitType::NorEqualProportion, 1.0f, {1, 1, 1}},
        // A wider screen: half way between fitting the height (1) and the width (r).
        {game::SpriteFitScreen::FitType::EqualProportion, 2.0f, {1.5f, 1.5f, 1}},
        {game::SpriteFitScreen::FitType::NorEqualProportion, 2.0f, {2.0f / 1.5f, 1.0f / 1.5f, 1}},
    };
    for (const Case& c : cases) {
        fit->m_FitType = c.type;
        const engine::Vector3 s = fit->ScaleFor(c.r);
        EXPECT_NEAR(s.x, c.scale.x, 1e-5) << c.r;
        EXPECT_NEAR(s.y, c.scale.y, 1e-5) << c.r;
    }
}

}  // namespace
