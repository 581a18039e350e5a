// A headless frame takes no draws: nothing is culled, gathered or built into meshes. What the
// frame leaves behind must not depend on it: the scene reads the same as after frames taken
// by a device, and a canvas builds its meshes, the same ones, when they are asked for.
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/SceneDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInstall.h"
#include "harness/Harness.h"

namespace engine::test {
namespace {

HarnessOptions Render(RenderMode mode) {
    HarnessOptions o;
    o.install = [mode](Engine& e) {
        InstallRender(e, mode);
        InstallUI(e);
    };
    return o;
}

RenderSystem& Renderer(Harness& h) {
    return *h.engine().GetSystem<RenderSystem>();
}

// A canvas made in code, with a badge in a corner box anchored to its top right: box and badge
// are placed only once the canvas has its size, by whatever reads their rects next. The box
// draws nothing itself.
Canvas* MakeBadgeCanvas() {
    Screen::SetSize(540, 960);
    GameObject* root = GameObject::Create("Canvas");
    RectTransform::Of(root);
    Canvas* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    GameObject* corner = GameObject::Create("Corner");
    corner->transform()->SetParent(root->transform(), false);
    RectTransform* box = RectTransform::Of(corner);
    box->SetAnchors({0.5f, 1}, {1, 1});
    box->SetSizeDelta({0, 300});
    box->SetAnchoredPosition({0, -150});
    GameObject* badge = GameObject::Create("Badge");
    badge->transform()->SetParent(corner->transform(), false);
    RectTransform* rt = RectTransform::Of(badge);
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetSizeDelta({200, 80});
    rt->SetAnchoredPosition({-120, -60});
    badge->AddComponent<Image>()->color = Color::red;
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(badge->transform(), false);
    RectTransform::Of(label)->SetAnchors({0, 0}, {1, 1});
    label->AddComponent<Text>()->text = "x3";
    return canvas;
}

constexpr RenderMode kModes[2] = {RenderMode::Headless, RenderMode::Recording};

// The badge canvas, changed every frame the way a HUD is: a box that grows, a label that other
// code moves (it follows something), a panel hidden and shown while its parent changes, a
// faded mark (never drawn) in the growing box, and a rect that moves to another parent.
struct BusyCanvas {
    RectTransform* corner;
    Transform* label;
    GameObject* panel;
    GameObject* mark;
    RectTransform* panelParent;

    BusyCanvas() {
        Canvas* canvas = MakeBadgeCanvas();
        corner = RectTransform::Of(GameObject::Find("Corner"));
        label = GameObject::Find("Label")->transform();
        GameObject* side = GameObject::Create("Side");
        side->transform()->SetParent(canvas->transform(), false);
        panelParent = RectTransform::Of(side);
        panelParent->SetAnchors({0, 0}, {0.5f, 0.5f});
        panel = GameObject::Create("Panel");
        panel->transform()->SetParent(side->transform(), false);
        RectTransform::Of(panel)->SetAnchors({0, 0}, {1, 1});
        GameObject* tile = GameObject::Create("Tile");
        tile->transform()->SetParent(panel->transform(), false);
        RectTransform* t = RectTransform::Of(tile);
        t->SetAnchors({1, 1}, {1, 1});
        t->SetSizeDelta({40, 40});
        tile->AddComponent<Image>();
        mark = GameObject::Create("Mark");
        mark->transform()->SetParent(corner->transform(), false);
        RectTransform::Of(mark)->SetAnchors({0, 0}, {0, 0});
        mark->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    }

    void Frame(int f) {
        corner->SetSizeDelta({10.0f * f, 300});
        label->SetLocalPosition({3.0f * f, 7, 0});
        panelParent->SetSizeDelta({5.0f * f, 0});
        if (f == 2) panel->SetActive(false);
        if (f == 4) panel->SetActive(true);
        if (f == 5) mark->transform()->SetParent(panel->transform(), false);
    }
};

TEST(HeadlessFrame, LeavesTheScenesAsDrawnFramesDo) {
    // A UI gallery, world renderers of each kind, rects laid out late, and a canvas changed
    // between frames; compared after every frame.
    for (const char* scene : {"UIGallery", "RenderTest", "", "busy"}) {
        SCOPED_TRACE(*scene ? scene : "badge canvas");
        std::vector<nlohmann::json> dumps[2];
        for (int i = 0; i < 2; ++i) {
            Harness h(Render(kModes[i]));
            std::optional<BusyCanvas> busy;
            if (std::string_view(scene) == "busy")
                busy.emplace();
            else if (*scene)
                h.LoadScene(scene);
            else
                MakeBadgeCanvas();
            for (int f = 0; f < 8; ++f) {
                if (busy) busy->Frame(f);
                h.Step(1);
                dumps[i].push_back(DumpLiveScenes());
            }
            ASSERT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
            const RenderFrameStats& stats = Renderer(h).lastFrameStats();
            if (kModes[i] == RenderMode::Headless) {
                EXPECT_EQ(stats.renderersConsidered, 0) << "nothing is culled";
                EXPECT_EQ(Renderer(h).device().stats().draws, 0);
            } else {
                EXPECT_GT(stats.draws, 0);
            }
        }
        for (size_t f = 0; f < dumps[0].size(); ++f)
            EXPECT_EQ(dumps[0][f], dumps[1][f])
                << "rects, positions and fields end frame " << f << " the same";
    }
}

// A frame that draws nothing places no rect that did not change, and of a changed rect only
// what lies below it: the rest of the canvas is not walked again.
TEST(HeadlessFrame, PlacesOnlyTheRectsBelowAChange) {
    Harness h(Render(RenderMode::Headless));
    Canvas* canvas = MakeBadgeCanvas();
    // A list beside the badge, many rows, none of them below the corner box.
    GameObject* list = GameObject::Create("List");
    list->transform()->SetParent(canvas->transform(), false);
    RectTransform::Of(list)->SetAnchors({0, 0}, {0.5f, 1});
    constexpr int kRows = 40;
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = GameObject::Create("Row");
        row->transform()->SetParent(list->transform(), false);
        RectTransform* rt = RectTransform::Of(row);
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetAnchoredPosition({0, -30.0f * i});
        row->AddComponent<Image>();
    }
    h.Step(3);
    const uint64_t settled = RectTransform::placementsInternal();
    h.Step(3);
    EXPECT_EQ(RectTransform::placementsInternal(), settled) << "nothing changed, nothing is placed";

    RectTransform* corner = RectTransform::Of(GameObject::Find("Corner"));
    corner->SetSizeDelta({-40, 300});
    h.Step(1);
    const uint64_t placed = RectTransform::placementsInternal() - settled;
    EXPECT_GT(placed, 0u);
    EXPECT_LT(placed, uint64_t(kRows)) << "the list beside the corner is not placed again";
    // And what was placed is where a full layout puts it.
    const Vector3 before = GameObject::Find("Badge")->transform()->localPosition();
    RectTransform::Of(GameObject::Find("Badge"))->ApplyLayout();
    EXPECT_EQ(GameObject::Find("Badge")->transform()->localPosition(), before);
}

// The vertices of every draw, in order.
std::vector<std::vector<Vector3>> VerticesOf(const std::vector<DrawCall>& draws) {
    std::vector<std::vector<Vector3>> out;
    for (const DrawCall& d : draws) out.push_back(d.mesh ? d.mesh->vertices() : std::vector<Vector3>{});
    return out;
}

TEST(HeadlessFrame, ACanvasBuildsItsMeshesWhenAskedAsADrawnFrameDoes) {
    std::vector<std::vector<Vector3>> drawn[2];
    for (int i = 0; i < 2; ++i) {
        Harness h(Render(kModes[i]));
        Canvas* canvas = MakeBadgeCanvas();
        h.Step(3);
        const std::vector<DrawCall>& frame = Renderer(h).device().frameDraws();
        if (kModes[i] == RenderMode::Headless) {
            EXPECT_TRUE(frame.empty());
            std::vector<DrawCall> asked;
            canvas->EmitCanvasDraws({nullptr, Screen::width(), Screen::height()}, asked);
            drawn[i] = VerticesOf(asked);
        } else {
            drawn[i] = VerticesOf(frame);
        }
        EXPECT_GE(drawn[i].size(), 2u) << "the badge and its label";
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

}  // namespace
}  // namespace engine::test
