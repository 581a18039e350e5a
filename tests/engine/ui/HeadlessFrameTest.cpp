// A headless frame takes no draws: nothing is culled, gathered or built into meshes. What the
// frame leaves behind must not depend on it: the scene reads the same as after frames taken
// by a device, and a canvas builds its meshes, the same ones, when they are asked for.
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

TEST(HeadlessFrame, LeavesTheScenesAsDrawnFramesDo) {
    // A UI gallery, world renderers of each kind, and rects laid out late.
    for (const char* scene : {"UIGallery", "RenderTest", ""}) {
        SCOPED_TRACE(*scene ? scene : "badge canvas");
        nlohmann::json dumps[2];
        for (int i = 0; i < 2; ++i) {
            Harness h(Render(kModes[i]));
            if (*scene)
                h.LoadScene(scene);
            else
                MakeBadgeCanvas();
            h.Step(5);
            ASSERT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
            const RenderFrameStats& stats = Renderer(h).lastFrameStats();
            if (kModes[i] == RenderMode::Headless) {
                EXPECT_EQ(stats.renderersConsidered, 0) << "nothing is culled";
                EXPECT_EQ(Renderer(h).device().stats().draws, 0);
            } else {
                EXPECT_GT(stats.draws, 0);
            }
            dumps[i] = DumpLiveScenes();
        }
        EXPECT_EQ(dumps[0], dumps[1]) << "rects, positions and fields end the same";
    }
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
