// Number displays: counters that count up frame by frame and follow the user record, the
// two-digit sprite number, and the toast that adds repeated gains.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "app/user/GameUser.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/NumController.h"
#include "ui/NumShow.h"
#include "ui/NumShowToast.h"
#include "ui/SpriteNum.h"

namespace {

using game::NumShow;

// Texts and sprites are built by hand here, and text points to the label of the newest counter,
// which Frames reads.
class NumberDisplays : public uitest::UiTest {
protected:
    // A counter on a text of its own, shown from `start` at once.
    NumShow* Counter(float start = 0) {
        engine::GameObject* go = engine::GameObject::Create("Counter");
        engine::RectTransform::Of(go);
        text = go->AddComponent<engine::Text>();
        NumShow* n = go->AddComponent<NumShow>();
        n->Init(start, "", "", 0);
        return n;
    }
    // The texts a count writes, one per frame, until it rests.
    std::vector<std::string> Frames(int maxFrames = 60) {
        // Starts with the text already written by SetNum, then adds one entry per step and stops
        // at the first frame that changes nothing. maxFrames bounds a count that does not come to
        // rest.
        std::vector<std::string> out{text->text};
        for (int i = 0; i < maxFrames; ++i) {
            h.Step();
            if (text->text == out.back()) break;
            out.push_back(text->text);
        }
        return out;
    }
    engine::Text* text = nullptr;
};

TEST_F(NumberDisplays, ACountStepsOncePerFrameAndEndsOnTheTarget) {
    struct Case {
        const char* name;
        float from, to;
        size_t frames;  // texts written, the first at once
        std::string second;
    };
    // From 0 to 10 the texts run "1", "2" up to "10", ten in all with the first written by SetNum
    // itself. From 0 to 300 the step is 300 / 30 = 10, so the second text is "20" and the
    // thirtieth "300". A decrease writes "20" once and has no second text.
    const std::vector<Case> cases{
        {"SmallIncreaseStepsByOne", 0, 10, 10, "2"},
        {"LargeIncreaseTakesThirtyFrames", 0, 300, 30, "20"},
        {"DecreaseIsShownAtOnce", 50, 20, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumShow* n = Counter(c.from);
        std::vector<float> updates;
        n->onNumUpdate = [&updates](float v) { updates.push_back(v); };
        n->SetNum(c.to);
        EXPECT_EQ(n->curShowNum(), c.to) << "the next count starts from the new value";
        const std::vector<std::string> texts = Frames();
        EXPECT_EQ(texts.size(), c.frames);
        EXPECT_EQ(texts.back(), NumShow::Format(c.to, "", "", 0, 0));
        if (c.frames > 1) {
            EXPECT_EQ(texts[1], c.second);
        }
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.back(), c.to);
        // For the decrease this also rules out a count down through 49, 48 and so on.
        for (float v : updates) EXPECT_LE(v, c.to) << "never shows more than the target";
        engine::Object::Destroy(n->gameObject());
        h.Step();
    }
}

TEST_F(NumberDisplays, WritesThatNeedNoCount) {
    NumShow* n = Counter(40);
    n->SetNum(40);
    h.Step();
    EXPECT_EQ(text->text, "40") << "the same value starts nothing";

    n->gameObject()->SetActive(false);
    // No step follows, so the text must be written inside SetNum.
    n->SetNum(500);
    EXPECT_EQ(text->text, "500") << "a hidden counter is written at once";
}

TEST_F(NumberDisplays, AFreshCounterTakesZeroAsItsFirstValue) {
    engine::GameObject* go = engine::GameObject::Create("Fresh");
    text = go->AddComponent<engine::Text>();
    NumShow* n = go->AddComponent<NumShow>();
    // The value starts at -1 so that a first 0 counts as a change; were it 0, SetNum would see the
    // same value and leave the text empty. Counter is not used because its Init already sets a
    // value.
    EXPECT_EQ(n->num(), -1);
    n->SetNum(0);
    h.Step();
    EXPECT_EQ(text->text, "0");
}

TEST_F(NumberDisplays, TheNewestCountOwnsTheText) {
    NumShow* n = Counter(0);
    n->SetNum(300);
    // After five steps the text is at 60, 24 frames away from 300. The gain counts from 300 to 310
    // in single steps and is done in about ten, so both running side by side would leave "300" on
    // the text.
    h.Step(5);
    // A small gain while the long count runs: the long count must not finish last with the
    // older total.
    n->SetNum(310);
    h.Step(60);
    EXPECT_EQ(text->text, "310");
}

TEST_F(NumberDisplays, TheTextFormat) {
    struct Case {
        float num;
        const char* prefix;
        int round, mRound;
        std::string text;
    };
    // Digits are cut, not rounded, and toward zero: 12.9 gives 12, -3.7 gives -3, and 1.239 at two
    // places gives 1.23. The whole number 2 shows no decimals and 1e9 no exponent. With round 1
    // and mRound 0, 1.5 gives an empty string without even the suffix, which is why the check
    // below adds "!" only to a text that is not empty.
    const std::vector<Case> cases{
        {12.9f, "x", 0, 0, "x12"}, {-3.7f, "", 0, 0, "-3"}, {1.239f, "", 2, 2, "1.23"},
        {1.5f, "", 1, 0, ""},      {2.0f, "$", 2, 2, "$2"}, {1e9f, "", 0, 0, "1000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumShow::Format(c.num, c.prefix, "!", c.round, c.mRound),
                  c.text.empty() ? "" : c.text + "!")
            << c.num;
}

TEST_F(NumberDisplays, TheCoinCounterFollowsTheUserRecordUntilItIsGone) {
    NumShow* coins = Counter(0);
    auto* controller = coins->gameObject()->AddComponent<game::NumController>();
    controller->coinText = coins;
    game::GameUser user;
    user.UpdateCoin(25, false);
    // The coins were set before Init, so Init itself has to pass on the current 25.
    controller->Init(user);
    Frames();
    EXPECT_EQ(text->text, "25");
    controller->Init(user);  // a second Init does not subscribe twice
    user.UpdateCoin(40, false);
    // The counter holds the new value at once, while its text is still counting.
    EXPECT_EQ(coins->num(), 40);
    Frames();
    EXPECT_EQ(text->text, "40");

    // The counter and the user record outlive the controller, so its listener has to go with it;
    // otherwise the next update would call into a destroyed object.
    engine::Object::Destroy(controller);
    h.Step();
    user.UpdateCoin(90, false);
    h.Step();
    EXPECT_EQ(coins->num(), 40) << "a destroyed controller no longer listens";
}

TEST_F(NumberDisplays, TheSpriteNumberDrawsTwoDigits) {
    engine::GameObject* go = engine::GameObject::Create("Time");
    auto* sn = go->AddComponent<game::SpriteNum>();
    std::vector<engine::Sprite*> digits;
    for (int i = 0; i < 10; ++i) {
        digits.push_back(h.engine().CreateAsset<engine::Sprite>());
        sn->numsSprite.emplace_back(digits.back());
    }
    auto* tens = engine::GameObject::Create("Tens")->AddComponent<engine::Image>();
    auto* units = engine::GameObject::Create("Units")->AddComponent<engine::Image>();
    sn->decadeImg = tens;
    sn->unitImg = units;
    struct Case {
        int value;
        int tens, units;  // -1: unchanged, with the error line
    };
    // 7 draws a leading zero, and 42 splits into 4 and 2. 100 and -3 do not fit two digits: the
    // value is stored, but the sprites of 42 stay and one error is logged.
    for (const Case& c : std::vector<Case>{{7, 0, 7}, {42, 4, 2}, {100, -1, -1}, {-3, -1, -1}}) {
        SCOPED_TRACE(c.value);
        engine::Sprite* tensBefore = tens->sprite.get();
        engine::Sprite* unitsBefore = units->sprite.get();
        h.log().Clear();
        sn->SetNum(c.value);
        EXPECT_EQ(sn->num(), c.value);
        if (c.tens < 0) {
            EXPECT_EQ(tens->sprite.get(), tensBefore);
            EXPECT_EQ(units->sprite.get(), unitsBefore);
            EXPECT_EQ(h.log().Errors().size(), 1u);
        } else {
            EXPECT_EQ(tens->sprite.get(), digits[static_cast<size_t>(c.tens)]);
            EXPECT_EQ(units->sprite.get(), digits[static_cast<size_t>(c.units)]);
        }
    }
    auto* label = go->AddComponent<engine::Text>();
    sn->numText = label;
    sn->SetNum(5);
    EXPECT_EQ(label->text, "5") << "a text replaces the sprites";
}

TEST_F(NumberDisplays, TheToastAddsGainsWhileItIsUpAndOnlyTheLastFliesOff) {
    engine::GameObject* go = engine::GameObject::Create("Toast");
    engine::RectTransform::Of(go);
    engine::GameObject* label = engine::GameObject::Create("Text");
    label->transform()->SetParent(go->transform(), false);
    engine::RectTransform::Of(label);
    auto* toastText = label->AddComponent<engine::Text>();
    auto* toast = go->AddComponent<game::NumShowToast>();
    toast->numText = toastText;
    h.Step();
    // Read after the first frame, as the place the label must hold until it flies off.
    const engine::Vector3 rest = label->transform()->localPosition();

    toast->Show(5);
    EXPECT_EQ(toastText->text, "+ 5");
    h.StepSeconds(0.3);
    toast->Show(3);
    EXPECT_EQ(toastText->text, "+ 8");
    EXPECT_EQ(toast->curValue(), 8);
    // The first show's wait ends here; it no longer owns the toast.
    h.StepSeconds(0.45);
    EXPECT_TRUE(toast->inShowing());
    EXPECT_EQ(label->transform()->localPosition().y, rest.y);
    h.StepSeconds(1.2);
    EXPECT_FALSE(toast->inShowing());
    EXPECT_NEAR(label->transform()->localPosition().y, rest.y + toast->moveVec.y, 1e-3);
    EXPECT_NEAR(toastText->color.a, 0, 1e-3);

    // The sum starts from 0 again; carried on, it would read "+ 10".
    toast->Show(2);
    EXPECT_EQ(toastText->text, "+ 2") << "a toast that went starts again";
}

}  // namespace
