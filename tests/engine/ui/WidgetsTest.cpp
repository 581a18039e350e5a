/*
 * Drives buttons, toggles and sliders with scripted taps and drags, and checks their state, their
 * callbacks and how they are drawn. Each test builds its widgets under the canvas made in SetUp,
 * acts through the pointer helpers or the widgets' setters, then compares the result. Positions
 * given to widgets are offsets from the canvas centre with y up, while pointer positions are
 * screen pixels, so an offset of (0, 400) is tapped at (540, 1360).
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace uitest;
using ::testing::ElementsAre;

namespace {

class Widgets : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        h.Step(1);
    }
    template <class T>
    T* MakeWidget(const std::string& name, Component* parent, Vector2 pos, Vector2 size = {200, 100}) {
        // The Graphic goes on before the widget, which takes it as its targetGraphic;
        // TransitionsFollowTheButtonState relies on that.
        RectTransform* rt = MakeRect(name, parent, pos, size);
        rt->gameObject()->AddComponent<Graphic>();
        return rt->gameObject()->AddComponent<T>();
    }
    Canvas* canvas = nullptr;
};

// A button can be switched off by its own flag or by a CanvasGroup above it. Either way it reports
// Disabled and still swallows the tap.
TEST_F(Widgets, NonInteractableButtonIgnoresClicks) {
    struct Case {
        const char* name;
        bool buttonInteractable;
        bool groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"interactable", true, true, 1},
        {"button off", false, true, 0},
        {"group off", true, false, 0},
    };
    // What lies behind must not get the click either.
    Recorder* behind = MakeTarget("Behind", canvas, {0, 0}, {1000, 1000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case and destroyed at the end of it, so the next tap cannot land on
        // an earlier button.
        GameObject* holder = MakeRect("Holder", canvas, {0, 0}, {400, 400})->gameObject();
        holder->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        auto* button = MakeWidget<Button>("Button", holder->transform(), {0, 0});
        button->interactable = c.buttonInteractable;
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        journal.clear();
        // The middle of the screen, where the button and the large target behind it overlap.
        Tap({540, 960});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->currentSelectionState() == SelectionState::Disabled, c.clicks == 0);
        EXPECT_THAT(journal, testing::Not(testing::Contains("Behind:Click")));
        Object::DestroyImmediate(holder);
    }
    (void)behind;
}

// The throwing listener is added first, so the count reaches 1 only if the exception is caught per
// listener; its message must end up in the log as an error.
TEST_F(Widgets, ButtonListenerThatThrowsDoesNotStopTheOthers) {
    auto* button = MakeWidget<Button>("Button", canvas, {0, 0});
    int calls = 0;
    button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    button->onClick.AddListener([&] { ++calls; });
    Tap({540, 960});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "listener failed"));
}

TEST_F(Widgets, TheLiveWidgetListFollowsActivationAndDestruction) {
    auto* first = MakeWidget<Button>("First", canvas, {0, 0});
    auto* second = MakeWidget<Toggle>("Second", canvas, {0, 200});
    auto* third = MakeWidget<Slider>("Third", canvas, {0, 400});
    using List = std::vector<Selectable*>;
    EXPECT_EQ(Selectable::allSelectables(), (List{first, second, third}));

    // Deactivating the object and disabling the component both take a widget off the list.
    second->gameObject()->SetActive(false);
    third->SetEnabled(false);
    EXPECT_EQ(Selectable::allSelectables(), (List{first}));

    // Back in the order they came back.
    third->SetEnabled(true);
    second->gameObject()->SetActive(true);
    EXPECT_EQ(Selectable::allSelectables(), (List{first, third, second}));

    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Selectable::allSelectables(), (List{third, second}));
}

TEST_F(Widgets, TogglesInAGroupStayExclusive) {
    // The tabs sit at -300, 0 and 300 from the centre, so their middles are at screen x 240, 540
    // and 840. Each is 200 wide, and the third covers 740 to 940.
    GameObject* groupObject = MakeRect("Tabs", canvas, {0, 0}, {1000, 200})->gameObject();
    auto* group = groupObject->AddComponent<ToggleGroup>();
    Toggle* tabs[3];
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        tabs[i] = MakeWidget<Toggle>("Tab" + std::to_string(i), groupObject->transform(),
                                     {-300.0f + 300.0f * i, 0});
        tabs[i]->SetGroup(group);
        tabs[i]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    }
    h.Step(1);  // the group starts with one toggle on
    auto onStates = [&] { return std::vector<bool>{tabs[0]->isOn(), tabs[1]->isOn(), tabs[2]->isOn()}; };
    EXPECT_THAT(onStates(), ElementsAre(true, false, false));
    // Drops whatever the group's initial selection reported, so that only the tap's changes are
    // compared.
    changes.clear();

    Tap({840, 960});  // the third tab
    EXPECT_THAT(onStates(), ElementsAre(false, false, true));
    // The toggle being switched on reports first, and the one it replaces reports after it.
    EXPECT_THAT(changes, ElementsAre("2 on", "0 off"));
    Tap({840, 960});  // clicking the tab that is on keeps it on
    EXPECT_THAT(onStates(), ElementsAre(false, false, true));

    // Setting a toggle from code obeys the group just as a tap does.
    tabs[1]->SetIsOn(true);
    EXPECT_THAT(onStates(), ElementsAre(false, true, false));
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    // Now a tap on the middle tab, which is on, may leave the group with none on.
    group->allowSwitchOff = true;
    Tap({540, 960});
    EXPECT_THAT(onStates(), ElementsAre(false, false, false));
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle leaving the group is free again.
    tabs[0]->SetGroup(nullptr);
    tabs[0]->SetIsOn(true);
    // Only tab 2 is still in the group here, so turning it on leaves tab 0 alone.
    tabs[2]->SetIsOn(true);
    EXPECT_THAT(onStates(), ElementsAre(true, false, true));
}

TEST_F(Widgets, SliderFollowsThePointerAndClamps) {
    auto* slider = MakeWidget<Slider>("Volume", canvas, {0, 0}, {400, 60});  // x 340..740
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    // Anchored to the slider's corners with no extra size, so it covers the whole slider.
    RectTransform* fillArea = MakeRect("FillArea", slider, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 0});
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track starts at 340 and is 400 wide: (440 - 340) / 400 = 0.25, which is 2.5 on the range
    // 0 to 10. In the same way 640 gives 7.5.
    Press({440, 960});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Move({640, 970});  // no drag threshold for sliders
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    Move({2000, 970});
    // Releasing where the last move ended changes nothing, so `values` holds three entries and no
    // repeated 10.
    Release({2000, 970});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_THAT(values, ElementsAre(2.5f, 7.5f, 10.0f));
    EXPECT_EQ(fill->anchorMax(), (Vector2{1, 1}));

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // The fill's right anchor is the value's share of the range: 3 of 10 gives 0.3.
    EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-6f);
    // NaN must not stick in the value; it becomes 0, the minimum here.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->SetValueWithoutNotify(5);
    // Three values from the drag, then 3 and 0 from SetValue; the silent set to 5 adds none.
    EXPECT_EQ(values.size(), 5u);
}

}  // namespace

namespace {

TEST_F(Widgets, TransitionsFollowTheButtonState) {
    auto* button = MakeWidget<Button>("Button", canvas, {0, 0});
    Graphic* g = button->GetComponent<Graphic>();
    ASSERT_EQ(button->targetGraphic.get(), g);
    button->colors.fadeDuration = 0.1f;
    // Twice the fade time, so a transition has surely ended.
    auto settle = [&] { h.StepSeconds(0.2); };
    Move({540, 960}, false);
    settle();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(g->tint, button->colors.highlightedColor);
    Press({540, 960});
    h.Step(1);  // halfway through the fade
    // Strictly between the two colours, which shows that the tint fades and does not jump.
    EXPECT_GT(g->tint.r, button->colors.pressedColor.r);
    EXPECT_LT(g->tint.r, button->colors.highlightedColor.r);
    settle();
    EXPECT_EQ(g->tint, button->colors.pressedColor);
    Release({540, 960});
    button->interactable = false;
    settle();
    EXPECT_EQ(g->tint, button->colors.disabledColor);
    // The drawn colour combines the white authored colour with the tint, so the alpha of 0.5 comes
    // from the disabled colour alone.
    EXPECT_FLOAT_EQ(g->drawColor().a, 0.5f);
    // The authored colour is left alone.
    EXPECT_EQ(g->color, Color::white);

    auto* pop = MakeWidget<Button>("Pop", canvas, {0, 400});
    pop->transition = Transition::Scale;
    Press({540, 1360});
    settle();
    EXPECT_NEAR(pop->transform()->localScale().x, pop->scales.pressedScale, 1e-5f);
    Release({540, 1360});
    // Moves the pointer off the button, so that it is neither pressed nor highlighted and returns
    // to full scale.
    Move({20, 20}, false);
    settle();
    EXPECT_NEAR(pop->transform()->localScale().x, 1.0f, 1e-5f);
}

}  // namespace
