/*
 * Checks how vertical, horizontal and grid layout groups place and size their children, and how a
 * content fitter sizes the list around them. Each test builds rects under the canvas made in
 * SetUp, steps the harness so that a frame lays them out, then reads sizes from rect() and
 * positions through TopLeft. The groups answer a change during a frame, so the step between a
 * change and its check has to stay.
 */
#include <functional>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace uitest;

namespace {

class LayoutGroups : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        // Gives the canvas its size before a test hangs rects on it.
        h.Step(1);
    }
    // Top-left corner of a child relative to its parent's top-left corner, y growing downwards.
    static Vector2 TopLeft(const RectTransform* child) {
        // Both terms are measured from the parent's pivot. With a 600 wide parent whose pivot is
        // its top centre, xMin is -300 and yMax is 0, so a corner at (-290, -20) comes out as (10,
        // 20).
        Rect pr = child->parentRect()->rect();
        Vector3 c[4];
        child->GetLocalCorners(c);
        Vector3 tl = child->transform()->localPosition() + c[1];
        return {tl.x - pr.xMin(), pr.yMax() - tl.y};
    }
    // The rect starts at 10 by 10, a size no test expects, so a group that fails to size it shows
    // up. A negative flexW claims no spare room.
    RectTransform* Item(const std::string& name, Component* parent, float prefW, float prefH,
                        float flexW = -1) {
        RectTransform* rt = MakeRect(name, parent, {0, 0}, {10, 10});
        auto* le = rt->gameObject()->AddComponent<LayoutElement>();
        le->preferredWidth = prefW;
        le->preferredHeight = prefH;
        le->flexibleWidth = flexW;
        return rt;
    }
    Canvas* canvas = nullptr;
};

TEST_F(LayoutGroups, VerticalListWithAFitterGrowsWithItsItems) {
    // Starts with no height, so the height checked below has to come from the fitter. The top
    // pivot keeps the top edge still while the list grows downwards.
    RectTransform* list = MakeRect("List", canvas, {0, 0}, {600, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 30};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = Item("Row" + std::to_string(i), list, -1, 100);
    h.Step(1);
    // Top padding 20, three rows of 100, two gaps of 5 and bottom padding 30 make 360.
    EXPECT_FLOAT_EQ(list->rect().height, 20 + 3 * 100 + 2 * 5 + 30);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TopLeft(rows[i]), (Vector2{10, 20 + 105.0f * i}));
        // Width: controlled and force-expanded to the inner width.
        EXPECT_FLOAT_EQ(rows[i]->rect().width, 580);
    }
    // An inactive or ignored item takes no room.
    rows[1]->gameObject()->SetActive(false);
    // The hidden row takes one gap with it: 20 + 200 + 5 + 30 = 255, and the last row moves up
    // from 230 to 125.
    h.Step(1);
    EXPECT_FLOAT_EQ(list->rect().height, 20 + 2 * 100 + 5 + 30);
    EXPECT_EQ(TopLeft(rows[2]), (Vector2{10, 125}));
}

// A group left out of the passes while it is off lays its list out again as soon as it is back,
// whichever way it was switched off.
TEST_F(LayoutGroups, AGroupSwitchedOffIsLeftAloneAndArrangesAgainWhenBack) {
    // The third way needs a parent that is not the canvas itself, which is why the list below sits
    // in a holder.
    const struct {
        const char* how;
        std::function<void(VerticalLayoutGroup&, bool)> set;
    } ways[] = {
        {"disabled", [](VerticalLayoutGroup& g, bool on) { g.SetEnabled(on); }},
        {"its object inactive", [](VerticalLayoutGroup& g, bool on) { g.gameObject()->SetActive(on); }},
        {"a parent inactive",
         [](VerticalLayoutGroup& g, bool on) { g.transform()->parent()->gameObject()->SetActive(on); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        RectTransform* holder = MakeRect("Holder", canvas, {0, 0}, {600, 400});
        RectTransform* list = MakeRect("List", holder, {0, 0}, {600, 400});
        auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        // The list is 400 tall and its rows need 200. Sharing out the spare 200 would move the
        // second row away from 100.
        group->childForceExpandHeight = false;
        RectTransform* first = Item("First", list, -1, 100);
        RectTransform* second = Item("Second", list, -1, 100);
        // Switched off before the first frame, so the group has not arranged anything yet when the
        // row is moved by hand.
        way.set(*group, false);
        h.Step(2);
        second->SetAnchoredPosition({0, -300});
        h.Step(1);
        EXPECT_EQ(second->anchoredPosition(), (Vector2{0, -300})) << "an idle group moved its rows";
        // No rect is touched between this and the next step: coming back has to be enough to make
        // the group arrange its rows.
        way.set(*group, true);
        h.Step(1);
        EXPECT_EQ(TopLeft(first), (Vector2{0, 0}));
        EXPECT_EQ(TopLeft(second), (Vector2{0, 100}));
        // Removes the whole subtree at once, so the next way starts without these rows.
        Object::DestroyImmediate(holder->gameObject());
    }
}

// Adds a row to a list in its Update, after the event system's hit tests of the frame.
struct RowAdder : Behaviour {
    LS_COMPONENT(RowAdder, Behaviour)
    RectTransform* list = nullptr;
    bool add = false;
    // Clears the request first, so one request adds one row however many frames follow.
    void Update() override {
        if (!add) return;
        add = false;
        GameObject* go = GameObject::Create("Added");
        go->transform()->SetParent(list->transform(), false);
        RectTransform::Of(go)->SetSizeDelta({10, 10});
        go->AddComponent<LayoutElement>()->preferredHeight = 50;
    }
};

TEST_F(LayoutGroups, TheScreenIsLaidOutOncePerFrameWhateverChangesIt) {
    RectTransform* list = MakeRect("List", canvas, {0, 0}, {600, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Item("Row", list, -1, 100);
    auto* adder = list->gameObject()->AddComponent<RowAdder>();
    adder->list = list;
    h.Step(1);
    struct Case {
        const char* name;
        std::function<void()> change;
        float height;  // of the list after the frame
    };
    // The cases share one list and run in this order, each height building on the last: the added
    // row of 50 makes 150, and hiding the first row of 100 leaves 50.
    const Case cases[] = {
        {"nothing changes", [] {}, 100},
        {"a rect resized between frames",
         [&] {
             // Keeps the height as it is, since that belongs to the fitter, and changes the width
             // alone.
             list->SetSizeDelta({500, list->sizeDelta().y});
         },
         100},
        {"a row added by a behaviour's update", [&] { adder->add = true; }, 150},
        {"a row hidden", [&] { list->transform()->GetChild(0)->gameObject()->SetActive(false); }, 50},
        {"the screen turned", [] { Screen::SetSize(1920, 1080); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // The counter runs on across frames, so the difference is what counts. It is read after
        // the change and before the step: one pass is expected even when nothing changed, and no
        // second one for a row added during Update.
        const uint64_t before = Canvas::layoutPassesInternal();
        h.Step(1);
        EXPECT_EQ(Canvas::layoutPassesInternal() - before, 1u);
        EXPECT_FLOAT_EQ(list->rect().height, c.height);
    }
}

TEST_F(LayoutGroups, HorizontalRowSharesSpareRoomByFlexibleWeight) {
    RectTransform* bar = MakeRect("Bar", canvas, {0, 0}, {1000, 100});
    auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With force-expanding on, C would also take a share of the spare width.
    group->childForceExpandWidth = false;
    group->spacing = 20;
    RectTransform* a = Item("A", bar, 100, 50, 1);
    RectTransform* b = Item("B", bar, 200, 50, 3);
    RectTransform* c = Item("C", bar, 300, 50);
    h.Step(1);
    // 1000 - 600 preferred - 40 spacing = 360 spare: A gets 90, B 270, C none.
    EXPECT_FLOAT_EQ(a->rect().width, 190);
    EXPECT_FLOAT_EQ(b->rect().width, 470);
    EXPECT_FLOAT_EQ(c->rect().width, 300);
    // Each start is the previous end plus the gap of 20: 190 + 20 = 210 for B, 210 + 470 + 20 =
    // 700 for C.
    EXPECT_EQ(TopLeft(b), (Vector2{210, 0}));
    EXPECT_EQ(TopLeft(c), (Vector2{700, 0}));
    // Without control of the sizes and nothing flexible, the row is aligned as a block.
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childAlignment = TextAnchor::MiddleRight;
    // The group no longer sets sizes, so the rects' own sizes count: three times 100 plus two gaps
    // of 20 is a block of 340, ending at the bar's right edge. Vertically, (100 - 40) / 2 = 30.
    for (RectTransform* r : {a, b, c}) r->SetSizeDelta({100, 40});
    h.Step(1);
    EXPECT_EQ(TopLeft(a), (Vector2{1000 - 340, 30}));
    EXPECT_EQ(TopLeft(c), (Vector2{1000 - 100, 30}));
}

TEST_F(LayoutGroups, GridFillsRowsFromTheStartCorner) {
    RectTransform* grid = MakeRect("Grid", canvas, {0, 0}, {500, 500});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    // The 500 wide grid has room for four columns, so a break after two shows that the constraint
    // decides.
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = MakeRect("Cell" + std::to_string(i), grid, {0, 0}, {1, 1});
    h.Step(1);
    const Vector2 expected[5] = {{0, 0}, {110, 0}, {0, 100}, {110, 100}, {0, 200}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TopLeft(cells[i]), expected[i]);
        EXPECT_EQ(cells[i]->rect().size(), (Vector2{100, 80}));
    }
    // Axis 1 is the height: five cells in two columns need three rows, 3 * 80 + 2 * 20 = 280.
    EXPECT_FLOAT_EQ(g->preferredSize(1), 280);
    // The first cell goes to the right column of the 210 wide block, at 110. The block itself
    // stays at the left and does not move to the grid's right edge.
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    h.Step(1);
    EXPECT_EQ(TopLeft(cells[0]), (Vector2{110, 0}));
}

}  // namespace
