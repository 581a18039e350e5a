/*
 * Gives UI tests a running engine, a way to play pointer input into it and a log of what the
 * objects received. The gesture helpers queue one frame of samples and step the engine once, so
 * the effects can be checked as soon as a helper returns. The input module pulls that frame
 * through the scripted source, and recorders made by the fixture write to one shared journal,
 * which keeps the order of events across objects.
 */
#pragma once
// Builds small UI trees for the tests: a scaled overlay canvas, rects, raycast targets,
// an event system fed by scripted pointer frames, and a recorder of the events an object gets.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInstall.h"
#include "harness/Harness.h"

namespace uitest {

using namespace engine;

// Pointer frames queued by a test; one entry is consumed per frame.
class ScriptedPointers final : public PointerSource {
public:
    std::deque<std::vector<PointerSample>> frames;
    // With nothing queued, `out` stays as the caller passed it; otherwise the front frame replaces
    // its whole contents.
    void Collect(std::vector<PointerSample>& out) override {
        if (frames.empty()) return;
        out = frames.front();
        frames.pop_front();
    }
};

struct Recorder : Behaviour,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    LS_COMPONENT(Recorder, Behaviour)
    std::vector<std::string>* journal = nullptr;
    // Writes entries such as "Behind:Click". The journal pointer must be set before the first
    // event arrives, which MakeTarget does.
    void Note(const char* what) { journal->push_back(gameObject()->name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

class UiTest : public ::testing::Test {
protected:
    // The harness is a member, so its engine is already up when the objects are made here. At
    // 1080×1920 the centre of the screen is (540, 960) and the tests count one canvas unit as one
    // pixel.
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        pointers = std::make_shared<ScriptedPointers>();
        GameObject* es = GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<EventSystem>();
        input = es->AddComponent<PointerInputModule>();
        input->SetSource(pointers);
    }
    // The size is set through a static call and not per engine, so it is put back for the tests
    // that follow.
    void TearDown() override { Screen::SetSize(540, 960); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        RectTransform::Of(go);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<CanvasScaler>();
        go->AddComponent<GraphicRaycaster>();
        return c;
    }

    // A rect below parent: anchors and pivot at the centre unless given.
    static RectTransform* MakeRect(const std::string& name, Component* parent, Vector2 anchoredPosition,
                                   Vector2 size, Vector2 anchorMin = {0.5f, 0.5f},
                                   Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = RectTransform::Of(go);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        // The size adds to the span between the anchors: with both anchors at one point it is the
        // full size, while anchors {0, 0} to {1, 1} with size zero fill the parent.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    // A raycast target that records its events.
    Recorder* MakeTarget(const std::string& name, Component* parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        rt->gameObject()->AddComponent<Graphic>();
        auto* r = rt->gameObject()->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }

    // World rect of a rect transform (screen pixels for overlays): xMin, yMin, xMax, yMax.
    static Rect WorldRect(const RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal opposites, so they are enough for the minimum and maximum
        // of an unrotated rect.
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    // The frame of the press is marked both pressed and held; later frames of a drag are only
    // held.
    void Press(Vector2 p, int id = PointerEventData::kMouseLeftId) {
        pointers->frames.push_back({{.pointerId = id, .position = p, .pressed = true, .held = true}});
        h.Step(1);
    }
    // Pass held = false to hover without a button down.
    void Move(Vector2 p, bool held = true, int id = PointerEventData::kMouseLeftId) {
        pointers->frames.push_back({{.pointerId = id, .position = p, .held = held}});
        h.Step(1);
    }
    void Release(Vector2 p, int id = PointerEventData::kMouseLeftId) {
        pointers->frames.push_back({{.pointerId = id, .position = p, .released = true}});
        h.Step(1);
    }
    // Takes two frames, down and then up at the same point, so tests can expect the click once it
    // returns.
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }

    // The UI tests' own assets (templates under fixtures/resources).
    test::Harness h{{.assetsDir = LS_SOURCE_DIR "/tests/engine/ui/fixtures", .install = [](Engine& e) {
                         // Runs while the harness is being constructed, so Recorder is registered
                         // before SetUp or a test adds one.
                         InstallUI(e);
                         ComponentRegistry::Get().Register<Recorder>();
                     }}};
    std::shared_ptr<ScriptedPointers> pointers;
    EventSystem* eventSystem = nullptr;
    PointerInputModule* input = nullptr;
    std::vector<std::string> journal;
};

}  // namespace uitest
