/*
 * Checks that a click plays a sound and locks the control for a short time, so a quick second tap
 * does nothing. The tests tap the control directly, move the game clock, and then compare the
 * action count, the lock state and the number of active audio sources. The audio service must be
 * started first, because clicks are counted through it, and the component needs one frame before
 * it hears taps. Buttons and toggles share the component, but a toggle sounds and locks when it is
 * switched on.
 */
#include <gmock/gmock.h>

#include "AudioFixture.h"
#include "app/audio/ButtonSFX.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"

namespace {

using audiotest::AudioTest;
using audiotest::Silence;
using game::ButtonSFX;

class ButtonSFXTest : public AudioTest {
protected:
    // A button whose own action is counted, with a click sound long enough to count sources.
    void MakeButton() {
        StartAudio();
        engine::GameObject* go = engine::GameObject::Create("Button");
        button = go->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++actions; });
        sfx = go->AddComponent<ButtonSFX>();
        // The clip lasts three seconds, far longer than the gaps between taps. Each click is
        // therefore still active when counted, so active sources equal clicks played.
        sfx->SetPublicClip(Silence("long click", 3));
        harness->Step();  // Start subscribes
    }
    // Calls the click handler directly, with no pointer input or hit test, so a locked control
    // must refuse the tap in its own handler.
    void Tap(engine::Selectable* target) {
        engine::PointerEventData e;
        if (auto* b = dynamic_cast<engine::Button*>(target)) b->OnPointerClick(e);
        if (auto* t = dynamic_cast<engine::Toggle*>(target)) t->OnPointerClick(e);
    }
    size_t clicksPlaying() const { return audio->activeCount(); }

    engine::Button* button = nullptr;
    ButtonSFX* sfx = nullptr;
    int actions = 0;
};

struct TapCase {
    const char* name;
    double gap;  // seconds between the two taps
    int actions, clicks;
};

class DoubleTap : public ButtonSFXTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DoubleTap, WithinTheIntervalPlaysOneClickAndRunsOneAction) {
    const TapCase& c = GetParam();
    MakeButton();
    Tap(button);
    // The lock is in place as soon as the tap returns, before any frame runs. That is what stops a
    // second tap in the same frame.
    EXPECT_TRUE(sfx->InBlock());
    EXPECT_FALSE(button->interactable);
    harness->StepSeconds(c.gap);
    Tap(button);
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(clicksPlaying(), static_cast<size_t>(c.clicks));
}

// The middle cases bracket the lock time: 0.45 seconds is still locked and 0.55 is free again. A
// change to the interval has to stay between them or move these values.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleTap,
                         ::testing::Values(TapCase{"SameFrame", 0, 1, 1},
                                           TapCase{"AfterAFifthOfASecond", 0.2, 1, 1},
                                           TapCase{"JustInside", 0.45, 1, 1},
                                           TapCase{"AfterTheInterval", 0.55, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonSFXTest, EnablingALockedButtonUnlocksItAtOnce) {
    MakeButton();
    Tap(button);
    // Switching the object off and on again ends the lock without any time passing.
    sfx->gameObject()->SetActive(false);
    sfx->gameObject()->SetActive(true);
    EXPECT_FALSE(sfx->InBlock());
    EXPECT_TRUE(button->interactable);
    // The unlock pending from the first lock does not cut a new lock short.
    harness->StepSeconds(0.3);
    // The second lock starts 0.3 seconds after the first. At 0.6 the first unlock would be due,
    // but the new lock is just 0.3 old and must hold; at 0.9 it has run out as well.
    Tap(button);
    harness->StepSeconds(0.3);
    EXPECT_TRUE(sfx->InBlock());
    harness->StepSeconds(0.3);
    EXPECT_FALSE(sfx->InBlock());
}

TEST_F(ButtonSFXTest, WithSoundOffTheButtonStillLocksButIsSilent) {
    MakeButton();
    settings.SetSoundEffect(false);
    Tap(button);
    // The sound switch affects the click sound alone: the action still runs and the lock still
    // starts.
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(sfx->InBlock());
    EXPECT_EQ(clicksPlaying(), 0u);
}

TEST_F(ButtonSFXTest, AToggleClicksWhenSwitchedOnOnly) {
    StartAudio();
    engine::GameObject* go = engine::GameObject::Create("Toggle");
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Sets the starting state without telling listeners, so the first tap below is the switch to
    // on.
    toggle->SetIsOnWithoutNotify(false);
    auto* s = go->AddComponent<ButtonSFX>();
    s->SetPublicClip(Silence("long click", 3));
    harness->Step();
    Tap(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(clicksPlaying(), 1u);
    EXPECT_FALSE(toggle->interactable);
    // Waits out the lock from the first tap, or the second tap would be refused and the toggle
    // would stay on.
    harness->StepSeconds(0.6);
    Tap(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(clicksPlaying(), 1u) << "switching off is silent";
    // Switching off doesn't lock either, so the toggle can be switched on again right away.
    EXPECT_FALSE(s->InBlock());
}

TEST_F(ButtonSFXTest, WithoutAClipInTheTemplateTheCommonClickIsUsed) {
    StartAudio();
    engine::GameObject* go = engine::GameObject::Create("Plain");
    go->AddComponent<engine::Button>();
    auto* s = go->AddComponent<ButtonSFX>();
    // No clip was set and no frame has run, so the common click is already in place when
    // AddComponent returns.
    ASSERT_NE(s->publicClip(), nullptr);
    EXPECT_EQ(s->publicClip()->name(), "sound_click_ui");
    EXPECT_THAT(harness->log().Errors(), ::testing::IsEmpty());
}

}  // namespace
