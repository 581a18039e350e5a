// The touch pad, the attack button and the drag surface, fed by the engine's own input (mouse
// events and touches) through the UI event system, as a phone or a desktop feeds them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "blade/BattleAttackBtn.h"
#include "blade/JoyPad.h"
#include "blade/UITouchObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RectTransform.h"
#include "harness/GameHarness.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;

enum class Device { Mouse, Touch };

class TouchInput : public ::testing::Test {
protected:
    TouchInput() : h(engine::test::GameHarnessOptions()) {}

    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::PointerInputModule>();
        engine::Canvas* hud = MakeCanvas("Hud", 0);
        auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/UI/JoyPad/JoyPad");
        ASSERT_NE(tpl, nullptr);
        pad = engine::Instantiate(tpl, hud->transform())->GetComponent<game::JoyPad>();
        ASSERT_NE(pad, nullptr);
        pad->onMove = [this](Vector2 p) { moves.push_back(p); };
        pad->onStop = [this](Vector2 p) { stops.push_back(p); };
        // A HUD button over the pad's upper part: screen x 170..370, y 730..830.
        engine::Canvas* buttons = MakeCanvas("Buttons", 5);
        GameObject* b = MakeRect("Button", buttons, {0, 600}, {400, 200});
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>()->onClick.AddListener([this] { ++buttonClicks; });
        // A full-screen overlay (a notice, an ad), shown only where a case asks for it.
        overlay = MakeRect("Overlay", MakeCanvas("Overlay", 50), {0, 0}, {1080, 1920});
        overlay->AddComponent<engine::Image>();
        overlay->SetActive(false);
        h.Step();
    }
    void TearDown() override {
        engine::Input::SetTouchSupported(false);
        engine::Input::Reset();
    }

    engine::Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* go = GameObject::Create(name);
        engine::RectTransform::Of(go);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        go->AddComponent<engine::GraphicRaycaster>();
        return c;
    }
    static GameObject* MakeRect(const std::string& name, engine::Component* parent, Vector2 pos,
                                Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = engine::RectTransform::Of(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }

    // One pointer event, then one frame.
    void Down(Device d, Vector2 p, int finger = 0) {
        engine::Input::QueueEvent(d == Device::Touch ? InputEvent::TouchDown(finger, p)
                                                     : InputEvent::MouseDown(0, p));
        h.Step();
    }
    void Move(Device d, Vector2 p, int finger = 0) {
        engine::Input::QueueEvent(d == Device::Touch ? InputEvent::TouchMove(finger, p)
                                                     : InputEvent::MouseMove(p));
        h.Step();
    }
    void Up(Device d, Vector2 p, int finger = 0) {
        engine::Input::QueueEvent(d == Device::Touch ? InputEvent::TouchUp(finger, p)
                                                     : InputEvent::MouseUp(0, p));
        h.Step();
    }
    void Drag(Device d, const std::vector<Vector2>& path) {
        Down(d, path.front());
        for (size_t i = 1; i < path.size(); ++i) Move(d, path[i]);
        Up(d, path.back());
        h.Step();
    }

    engine::test::Harness h;
    game::JoyPad* pad = nullptr;
    GameObject* overlay = nullptr;
    std::vector<Vector2> moves, stops;
    int buttonClicks = 0;
};

struct StrokeCase {
    const char* name;
    Device device;
    bool pollMode;
};

class PadStroke : public TouchInput, public ::testing::WithParamInterface<StrokeCase> {};

// A stroke reaches the battle as screen positions: moves while the finger is down, one stop
// where it lifts, from the mouse and from a finger, in both of the pad's modes.
TEST_P(PadStroke, MovesFollowTheFingerAndOneStopEndsTheStroke) {
    const StrokeCase& c = GetParam();
    pad->stayStopMode = c.pollMode;
    const std::vector<Vector2> path{{100, 300}, {140, 320}, {200, 360}, {260, 420}};
    Drag(c.device, path);
    ASSERT_FALSE(moves.empty());
    for (const Vector2& m : moves)
        EXPECT_TRUE(std::find(path.begin(), path.end(), m) != path.end()) << m.x << "," << m.y;
    EXPECT_EQ(moves.back(), path.back());
    // Every point past the press shows up: no sample of the stroke is lost.
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(std::find(moves.begin(), moves.end(), path[i]) != moves.end()) << i;
    EXPECT_THAT(stops, ::testing::ElementsAre(path.back()));
    // The next stroke is a stroke of its own.
    moves.clear();
    Drag(c.device, {{300, 200}, {360, 250}});
    EXPECT_EQ(stops.size(), 2u);
    EXPECT_EQ(moves.back(), (Vector2{360, 250}));
}

INSTANTIATE_TEST_SUITE_P(Devices, PadStroke,
                         ::testing::Values(StrokeCase{"MouseEvents", Device::Mouse, false},
                                           StrokeCase{"TouchEvents", Device::Touch, false},
                                           StrokeCase{"MousePolled", Device::Mouse, true},
                                           StrokeCase{"TouchPolled", Device::Touch, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CoveredCase {
    const char* name;
    bool pollMode;
    bool overlayShown;
    std::vector<Vector2> path;  // pressed at the first point, lifted at the last
    int buttonClicks;
};

class PadCovered : public TouchInput, public ::testing::WithParamInterface<CoveredCase> {};

// What lies over the pad takes the touch: a tap or a drag begun there draws no stroke.
TEST_P(PadCovered, ATouchOnTopOfThePadDrawsNoStroke) {
    const CoveredCase& c = GetParam();
    pad->stayStopMode = c.pollMode;
    overlay->SetActive(c.overlayShown);
    h.Step();
    for (Device d : {Device::Mouse, Device::Touch}) {
        Drag(d, c.path);
        EXPECT_THAT(moves, ::testing::IsEmpty());
        EXPECT_THAT(stops, ::testing::IsEmpty());
    }
    EXPECT_EQ(buttonClicks, c.buttonClicks);
}

const std::vector<Vector2> kTapOnButton{{270, 780}, {272, 781}};
const std::vector<Vector2> kFromButtonOntoPad{{270, 780}, {270, 700}, {270, 600}, {260, 500}};
const std::vector<Vector2> kAcrossThePad{{100, 300}, {200, 360}, {260, 420}};

INSTANTIATE_TEST_SUITE_P(
    Covers, PadCovered,
    ::testing::Values(CoveredCase{"ButtonTapEvents", false, false, kTapOnButton, 2},
                      CoveredCase{"ButtonTapPolled", true, false, kTapOnButton, 2},
                      CoveredCase{"DragOffButtonEvents", false, false, kFromButtonOntoPad, 0},
                      CoveredCase{"DragOffButtonPolled", true, false, kFromButtonOntoPad, 0},
                      CoveredCase{"OverlayEvents", false, true, kAcrossThePad, 0},
                      CoveredCase{"OverlayPolled", true, true, kAcrossThePad, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stroke begun on the pad ends even where the finger lifts over a button.
TEST_F(TouchInput, AStrokeLiftedOverAButtonStillEnds) {
    for (bool poll : {false, true}) {
        pad->stayStopMode = poll;
        stops.clear();
        Drag(Device::Touch, {{270, 500}, {270, 600}, {270, 700}, {270, 780}});
        EXPECT_EQ(stops.size(), 1u) << (poll ? "polled" : "events");
        EXPECT_EQ(buttonClicks, 0);
    }
}

struct OffsetCase {
    Vector2 fingerMove;  // from the press point, screen pixels
    Vector2 reported;    // onMove's value: the offset over 100
};

// Without screen positions the pad reports the offset from the press point: nothing inside
// the dead zone, the offset itself in the ring, and at most length 1 beyond the clamp.
TEST_F(TouchInput, OffsetModeHasADeadZoneAndAClamp) {
    pad->touchPos = false;
    const OffsetCase cases[] = {{{10, 10}, {0, 0}},
                                {{19, 0}, {0, 0}},
                                {{50, 0}, {0.5f, 0}},
                                {{0, -80}, {0, -0.8f}},
                                {{300, 400}, {0.6f, 0.8f}}};
    const Vector2 press{200, 300};
    for (const OffsetCase& c : cases) {
        moves.clear();
        Down(Device::Mouse, press);
        Move(Device::Mouse, press + c.fingerMove);
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves.back().x, c.reported.x, 1e-4f) << c.fingerMove.x << "," << c.fingerMove.y;
        EXPECT_NEAR(moves.back().y, c.reported.y, 1e-4f) << c.fingerMove.x << "," << c.fingerMove.y;
        Up(Device::Mouse, press + c.fingerMove);
    }
}

struct AttackCase {
    const char* name;
    double holdSeconds;
    bool bound;
    int clicks;
    bool errorLogged;
};

// The attack button in boss mode: a short tap attacks once, a frame later; a long press
// does nothing; an unbound button says so.
TEST_F(TouchInput, AttackButtonTapsAttackAndLongPressesDoNot) {
    const AttackCase cases[] = {{"tap", 0.05, true, 1, false},
                                {"long press", 0.2, true, 0, false},
                                {"unbound", 0.05, false, 0, true}};
    GameObject* go = MakeRect("Attack", MakeCanvas("Boss", 10), {0, -600}, {300, 300});
    go->AddComponent<engine::Image>();
    auto* btn = go->AddComponent<game::BattleAttackBtn>();
    for (const AttackCase& c : cases) {
        int clicks = 0;
        btn->onClick = c.bound ? std::function<void()>([&clicks] { ++clicks; }) : nullptr;
        h.log().Clear();
        Down(Device::Touch, {270, 180});
        h.StepSeconds(c.holdSeconds);
        Up(Device::Touch, {270, 180});
        EXPECT_EQ(clicks, 0) << c.name << ": not in the frame of the release";
        h.Step(2);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(h.log().Contains(engine::LogLevel::Error, "onClick == null"), c.errorLogged) << c.name;
        EXPECT_THAT(moves, ::testing::IsEmpty()) << c.name;
    }
}

// The drag surface tracks one pointer from press to release and reports where it was pressed
// for as long as it is held.
TEST_F(TouchInput, DragSurfaceTracksOnePointer) {
    GameObject* go = MakeRect("Carousel", MakeCanvas("Skins", 10), {0, 0}, {1080, 600});
    go->AddComponent<engine::Image>();
    auto* surface = go->AddComponent<game::UITouchObject>();
    std::vector<std::string> journal;
    auto note = [&journal](const char* what) {
        return [&journal, what](Vector2 p) { journal.push_back(fmt::format("{} {},{}", what, p.x, p.y)); };
    };
    surface->AddListener(note("begin"), note("held"), note("drag"), note("up"));
    h.Step();
    Down(Device::Touch, {100, 480});
    Down(Device::Touch, {400, 480}, 1);  // a second finger is not followed
    Move(Device::Touch, {160, 480});
    Up(Device::Touch, {400, 480}, 1);
    Up(Device::Touch, {160, 480});
    EXPECT_EQ(journal.front(), "begin 100,480");
    EXPECT_THAT(journal, ::testing::Contains("drag 160,480"));
    EXPECT_THAT(journal, ::testing::Contains("held 100,480"));
    EXPECT_EQ(journal.back(), "up 160,480");
    EXPECT_EQ(surface->pointerId(), game::UITouchObject::NoPointerId);
}

}  // namespace
