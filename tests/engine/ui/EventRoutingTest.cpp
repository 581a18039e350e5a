#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace uitest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two canvases: a game HUD (order 0) with a panel and a button on it, and a popup canvas
// (order 5) whose window covers the HUD's upper half. Canvas centre is (540, 960).
class EventRouting : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hud = MakeCanvas("Hud", 0);
        popupCanvas = MakeCanvas("Popups", 5);
        panel = MakeTarget("Panel", hud, {0, 0}, {800, 1200});
        button = MakeTarget("Button", panel, {0, -300}, {300, 120});
        // Created before the HUD's children would be drawn later; sorting order still wins.
        popup = MakeTarget("Popup", popupCanvas, {0, 400}, {600, 600});
        h.Step(1);
    }
    Canvas* hud = nullptr;
    Canvas* popupCanvas = nullptr;
    Recorder* panel = nullptr;
    Recorder* button = nullptr;
    Recorder* popup = nullptr;
};

TEST_F(EventRouting, TapGoesToTheTopmostTarget) {
    Tap({540, 660});  // on the button, which lies over the panel
    EXPECT_THAT(journal,
                ElementsAre("Button:Enter", "Panel:Enter", "Button:Down", "Button:Up", "Button:Click"));
    journal.clear();
    Tap({540, 1360});  // the popup canvas sorts above the HUD
    EXPECT_THAT(journal, ElementsAre("Button:Exit", "Panel:Exit", "Popup:Enter", "Popup:Down", "Popup:Up",
                                     "Popup:Click"));

    std::vector<RaycastResult> hits;
    PointerEventData e;
    e.position = {540, 1360};
    eventSystem->RaycastAll(e, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Popup");
    EXPECT_EQ(hits[1].gameObject->name(), "Panel");
}

TEST_F(EventRouting, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({540, 1360});
    EXPECT_THAT(journal, ElementsAre("Panel:Enter", "Panel:Down", "Panel:Up", "Panel:Click"));
    // A group on the parent covers the children too, unless they ignore it.
    journal.clear();
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({540, 660});
    EXPECT_THAT(journal, ElementsAre("Panel:Exit"));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    button->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    journal.clear();
    Tap({540, 660});
    EXPECT_THAT(journal,
                ElementsAre("Button:Enter", "Panel:Enter", "Button:Down", "Button:Up", "Button:Click"));
}

TEST_F(EventRouting, EventsBubbleToTheNearestHandler) {
    // A label on the button has a graphic but handles nothing: the button gets the press.
    RectTransform* label = MakeRect("Label", button, {0, 0}, {200, 60});
    label->gameObject()->AddComponent<Graphic>();
    Tap({540, 660});
    EXPECT_THAT(journal,
                ElementsAre("Button:Enter", "Panel:Enter", "Button:Down", "Button:Up", "Button:Click"));
    // Not a raycast target: it is looked through entirely.
    label->gameObject()->GetComponent<Graphic>()->raycastTarget = false;
    std::vector<RaycastResult> hits;
    PointerEventData e;
    e.position = {540, 660};
    eventSystem->RaycastAll(e, hits);
    EXPECT_EQ(hits.front().gameObject->name(), "Button");
}

TEST_F(EventRouting, DragSequenceAndNoClickAfterADragAway) {
    Press({540, 660});
    Move({545, 662});  // under the drag threshold
    Move({540, 760});
    Move({540, 860});
    Release({540, 860});
    // The pointer leaves the button before the drag starts; released elsewhere, it is no click.
    EXPECT_THAT(journal,
                ElementsAre("Button:Enter", "Panel:Enter", "Button:Down", "Button:Exit", "Button:BeginDrag",
                            "Button:Drag", "Button:Drag", "Button:Up", "Button:EndDrag"));
}

TEST_F(EventRouting, DraggingAParentCancelsTheChildsClick) {
    // Only the panel drags; the button is an ordinary button.
    GameObject* buttonObject = button->gameObject();
    Object::DestroyImmediate(button);
    auto* plain = buttonObject->AddComponent<Button>();
    int clicks = 0;
    plain->onClick.AddListener([&] { ++clicks; });
    Press({540, 660});
    Move({540, 700});
    Move({540, 720});
    Release({540, 720});
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(journal,
                ElementsAre("Panel:Enter", "Panel:BeginDrag", "Panel:Drag", "Panel:Drag", "Panel:EndDrag"));
}

TEST_F(EventRouting, NestedCanvasWithOverrideSortingRisesAbove) {
    // A badge in its own nested canvas on the HUD panel, under the popup.
    RectTransform* holder = MakeRect("BadgeCanvas", panel, {0, 400}, {200, 200});
    auto* nested = holder->gameObject()->AddComponent<Canvas>();
    holder->gameObject()->AddComponent<GraphicRaycaster>();
    MakeTarget("Badge", holder, {0, 0}, {200, 200});
    h.Step(1);
    Tap({540, 1360});
    EXPECT_THAT(journal, testing::Contains("Popup:Click"));  // it sorts with the HUD (0 < 5)
    journal.clear();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    Tap({540, 1360});
    EXPECT_THAT(journal, testing::Contains("Badge:Click"));
    EXPECT_THAT(journal, testing::Not(testing::Contains("Popup:Click")));
}

TEST_F(EventRouting, PointerOverUiPerPointer) {
    Move({540, 660}, false);
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    Move({20, 20}, false);
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    // A finger counts while it touches, and is forgotten when it lifts.
    pointers->frames.push_back(
        {{.pointerId = 0, .position = {540, 660}, .pressed = true, .held = true, .isTouch = true}});
    h.Step(1);
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));
    pointers->frames.push_back({{.pointerId = 0, .position = {540, 660}, .released = true, .isTouch = true}});
    h.Step(1);
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));
    EXPECT_THAT(journal, testing::Contains("Button:Click"));
}

// A change between two frames is hit by the next frame's tap, before that frame draws: the
// rect a tap is tested against is placed first, with the transform it drives.
TEST_F(EventRouting, ATapFindsATargetPlacedByAChangeSinceTheLastFrame) {
    struct Case {
        const char* change;
        std::function<void(RectTransform* tag)> apply;
        Vector2 tap;  // where the tag is after the change (screen pixels)
    };
    const Case cases[] = {
        // The tag hangs off the panel's right edge (x 940): the panel grows by 100 each side.
        {"its parent grows",
         [this](RectTransform*) {
             RectTransform::Of(panel->gameObject())->SetSizeDelta({1000, 1200});
         },
         {1040, 960}},
        {"its parent's anchors change",
         [this](RectTransform*) {
             RectTransform* p = RectTransform::Of(panel->gameObject());
             p->SetAnchors({0, 0.5f}, {1, 0.5f});
             p->SetSizeDelta({-100, 1200});  // the width of the screen less 100: right edge at 1030
         },
         {1030, 960}},
        {"it moves to another parent",
         [this](RectTransform* tag) {
             RectTransform* shelf = MakeRect("Shelf", hud, {0, -700}, {400, 200});
             tag->transform()->SetParent(shelf->transform(), false);  // right edge of the shelf: x 740
         },
         {740, 260}},
        {"its transform is moved by other code",
         [](RectTransform* tag) {
             tag->transform()->SetLocalPosition({0, 500, 0});
         },
         {940, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        RectTransform* p = RectTransform::Of(panel->gameObject());
        p->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        p->SetSizeDelta({800, 1200});
        Recorder* tag = MakeTarget("Tag", panel, {0, 0}, {60, 60});
        RectTransform* rt = RectTransform::Of(tag->gameObject());
        rt->SetAnchors({1, 0.5f}, {1, 0.5f});
        rt->SetAnchoredPosition({0, 0});
        h.Step(2);
        c.apply(rt);
        journal.clear();
        Tap(c.tap);
        EXPECT_THAT(journal, testing::Contains("Tag:Click"));
        Object::DestroyImmediate(tag->gameObject());
        if (GameObject* shelf = GameObject::Find("Shelf")) Object::DestroyImmediate(shelf);
        h.Step(1);
    }
}

// Whether a canvas is a root follows every change above it, made while it shows or not.
TEST_F(EventRouting, ACanvasIsARootWhileNoEnabledCanvasIsAboveIt) {
    struct Case {
        const char* change;
        std::function<void(Canvas* inner, GameObject* holder)> apply;
        bool root;
    };
    const Case cases[] = {
        {"nothing", [](Canvas*, GameObject*) {}, false},
        {"the canvas above is disabled", [this](Canvas*, GameObject*) { hud->SetEnabled(false); }, true},
        {"it moves out from under the canvas above",
         [](Canvas*, GameObject* holder) { holder->transform()->SetParent(nullptr, false); }, true},
        {"the canvas above is removed",
         [this](Canvas*, GameObject*) {
             Object::DestroyImmediate(hud);
             hud = nullptr;
         },
         true},
        {"the canvas above is disabled while both are hidden",
         [this](Canvas*, GameObject*) {
             hud->gameObject()->SetActive(false);
             hud->SetEnabled(false);
             hud->gameObject()->SetActive(true);
         },
         true},
        {"it moves under a canvas",
         [this](Canvas*, GameObject* holder) {
             holder->transform()->SetParent(nullptr, false);
             holder->transform()->SetParent(popupCanvas->transform(), false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        if (!hud) hud = GameObject::Find("Hud")->AddComponent<Canvas>();
        hud->SetEnabled(true);
        GameObject* holder = MakeRect("Holder", hud, {0, 0}, {100, 100})->gameObject();
        GameObject* innerObject =
            MakeRect("Inner", RectTransform::Of(holder), {0, 0}, {50, 50})->gameObject();
        Canvas* inner = innerObject->AddComponent<Canvas>();
        h.Step(1);
        ASSERT_FALSE(inner->isRootCanvas());
        c.apply(inner, holder);
        h.Step(1);
        EXPECT_EQ(inner->isRootCanvas(), c.root);
        Object::DestroyImmediate(holder);
    }
}

TEST_F(EventRouting, InactiveOrDisabledObjectsAreNotHit) {
    popup->gameObject()->SetActive(false);
    Tap({540, 1360});
    EXPECT_THAT(journal, ElementsAre("Panel:Enter", "Panel:Down", "Panel:Up", "Panel:Click"));
    journal.clear();
    popup->gameObject()->SetActive(true);
    popupCanvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({540, 1360});
    EXPECT_THAT(journal, ElementsAre("Panel:Down", "Panel:Up", "Panel:Click"));
}

// What the event system and the layout pass go through: the enabled canvases and raycasters,
// each once, in the order they last joined.
TEST_F(EventRouting, OnlyEnabledCanvasesAndRaycastersAreListedEachOnce) {
    auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const Behaviour* b : list) out.push_back(b->gameObject()->name());
        return out;
    };
    struct Kind {
        const char* name;
        std::function<std::vector<std::string>()> listed;
        std::function<Behaviour*(Canvas*)> of;
    };
    const Kind kinds[] = {
        {"canvases", [&] { return names(Canvas::ActiveCanvases()); },
         [](Canvas* c) -> Behaviour* { return c; }},
        {"raycasters", [&] { return names(BaseRaycaster::ActiveRaycasters()); },
         [](Canvas* c) -> Behaviour* { return c->GetComponent<GraphicRaycaster>(); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_THAT(k.listed(), ElementsAre("Hud", "Popups"));
        k.of(hud)->SetEnabled(false);
        EXPECT_THAT(k.listed(), ElementsAre("Popups"));
        k.of(hud)->SetEnabled(true);
        k.of(hud)->OnEnable();  // told twice, listed once
        EXPECT_THAT(k.listed(), ElementsAre("Popups", "Hud"));
        popupCanvas->gameObject()->SetActive(false);
        EXPECT_THAT(k.listed(), ElementsAre("Hud"));
        popupCanvas->gameObject()->SetActive(true);
        EXPECT_THAT(k.listed(), ElementsAre("Hud", "Popups"));
    }
    Object::DestroyImmediate(popupCanvas->gameObject());
    for (const Kind& k : kinds) EXPECT_THAT(k.listed(), ElementsAre("Hud")) << k.name;
}

struct Demolisher : Behaviour, IPointerDownHandler {
    LS_COMPONENT(Demolisher, Behaviour)
    Ref<GameObject> victim;
    bool immediate = false;
    void OnPointerDown(PointerEventData&) override {
        if (immediate)
            DestroyImmediate(victim.get());
        else
            Destroy(victim.get());
    }
};

TEST_F(EventRouting, HandlerThatDestroysWhatWasHitIsSafe) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "at once" : "deferred");
        // A plain graphic on the popup; the popup's own handler removes it when pressed.
        RectTransform* decal = MakeRect("Decal", popup, {0, 0}, {100, 100});
        decal->gameObject()->AddComponent<Graphic>();
        Object::DestroyImmediate(popup);  // the recorder: the demolisher takes the press instead
        GameObject* popupObject = GameObject::Find("Popup");
        auto* d = popupObject->AddComponent<Demolisher>();
        d->victim = decal->gameObject();
        d->immediate = immediate;
        Ref<GameObject> watched = decal->gameObject();
        Tap({540, 1360});
        h.Step(1);
        EXPECT_FALSE(watched);
        Object::DestroyImmediate(d);
        popup = popupObject->AddComponent<Recorder>();
        popup->journal = &journal;
    }
}

TEST(InputPointerSourceTest, ReadsMouseAndTouches) {
    test::Harness h;
    Input::Reset();
    InputPointerSource source;
    std::vector<PointerSample> samples;
    Input::QueueEvent(InputEvent::MouseDown(0, {10, 20}));
    Input::BeginFrame();
    source.Collect(samples);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].pointerId, PointerEventData::kMouseLeftId);
    EXPECT_TRUE(samples[0].pressed);
    EXPECT_TRUE(samples[0].held);
    EXPECT_EQ(samples[0].position, (Vector2{10, 20}));

    Input::Reset();
    Input::SetTouchSupported(true);
    Input::QueueEvent(InputEvent::TouchDown(0, {30, 40}));
    Input::QueueEvent(InputEvent::TouchDown(1, {50, 60}));
    Input::BeginFrame();
    samples.clear();
    source.Collect(samples);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_TRUE(samples[1].isTouch && samples[1].pressed);
    EXPECT_EQ(samples[1].pointerId, 1);
    Input::QueueEvent(InputEvent::TouchUp(1, {50, 60}));
    Input::BeginFrame();
    samples.clear();
    source.Collect(samples);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FALSE(samples[0].pressed || samples[0].released);
    EXPECT_TRUE(samples[1].released);
    Input::Reset();
}

}  // namespace
