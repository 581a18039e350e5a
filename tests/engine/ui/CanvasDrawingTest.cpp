/*
 * Checks what a canvas emits for its images, masks and text by reading the draw calls themselves
 * rather than rendered pixels. Each test builds UI objects under one canvas, collects their draw
 * calls into a vector, and turns a call's vertices back into a screen rectangle to compare with
 * hand-computed numbers. The text tests reuse the image fixture but change the screen size after
 * its setup, so the same canvas units map to different pixels in the two groups. Because a
 * collected list is a snapshot, a test must collect again after it changes an object.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Mesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

// What one draw covers on the screen, and its first vertex colour.
struct Drawn {
    Rect screen;
    Color color;
    size_t vertices;
};

Drawn Inspect(const DrawCall& d) {
    // The extents start inverted so that the first vertex replaces both. A mesh with no vertices
    // would leave them inverted.
    Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (const Vector3& v : d.mesh->vertices()) {
        Vector3 s = d.model.MultiplyPoint(v);
        mn = Vector2::Min(mn, {s.x, s.y});
        mx = Vector2::Max(mx, {s.x, s.y});
    }
    // Without vertex colours the result is Color::clear, which avoids indexing an empty array.
    return {Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y),
            d.mesh->colors().empty() ? Color::clear : d.mesh->colors()[0], d.mesh->vertices().size()};
}

class CanvasDrawing : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        Screen::SetSize(540, 960);  // half the reference: every rect at half size
    }
    std::vector<DrawCall> Draw() {
        std::vector<DrawCall> out;
        // No frame is stepped here: the canvas is asked directly for its draws at the current
        // screen size, so a property set just before the call is what gets tested.
        canvas->EmitCanvasDraws({nullptr, Screen::width(), Screen::height()}, out);
        return out;
    }
    Image* MakeImage(const std::string& name, Component* parent, Vector2 pos, Vector2 size, Color c) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->color = c;
        return img;
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasDrawing, ImagesDrawInHierarchyOrderAtTheirScreenRects) {
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {800, 600}, Color::white);
    Image* badge = MakeImage("Badge", panel, {300, 200}, {100, 100}, Color::red);
    auto draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].mesh->vertices().size(), 4u);
    Drawn p = Inspect(draws[0]), b = Inspect(draws[1]);
    // The panel's 800x600 units become 400x300 pixels around the screen centre (270, 480), giving
    // x 70 to 470 and y 330 to 630. The badge's offset (300, 200) halves to (150, 100), so its 50
    // pixel square is centred on (420, 580).
    EXPECT_EQ(p.screen, Rect::MinMaxRect(70, 330, 470, 630));
    EXPECT_EQ(b.screen, Rect::MinMaxRect(395, 555, 445, 605));
    EXPECT_EQ(b.color, Color::red);
    EXPECT_FALSE(draws[0].depthTest);
    EXPECT_TRUE(canvas->canvasVisible());
    EXPECT_EQ(canvas->canvasCamera(), nullptr);

    // Hidden, disabled or fully faded graphics are not drawn; a group's alpha multiplies.
    badge->SetEnabled(false);
    EXPECT_EQ(Draw().size(), 1u);
    badge->SetEnabled(true);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    // The group sits on the panel, yet the badge is the draw inspected: alpha reaches children.
    EXPECT_FLOAT_EQ(Inspect(draws[1]).color.a, 0.5f);
    group->alpha = 0;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(CanvasDrawing, FilledImageCoversItsFillAmount) {
    Image* bar = MakeImage("Health", canvas, {0, 0}, {400, 40}, Color::green);
    bar->type = Image::Type::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    struct Case {
        float amount;
        size_t draws;
        float right;
    };
    // The bar is 200 pixels wide from x 170, so a quarter fill ends at 170 + 50 = 220. An amount
    // of 1.5 ends at 370 like a full bar, and zero emits no draw at all instead of an empty one.
    for (Case c : {Case{1.0f, 1, 370}, Case{0.25f, 1, 220}, Case{0.0f, 0, 0}, Case{1.5f, 1, 370}}) {
        bar->fillAmount = c.amount;
        auto draws = Draw();
        ASSERT_EQ(draws.size(), c.draws) << c.amount;
        if (c.draws) {
            EXPECT_NEAR(Inspect(draws[0]).screen.xMin(), 170, 1e-3f);
            EXPECT_NEAR(Inspect(draws[0]).screen.xMax(), c.right, 1e-3f) << c.amount;
        }
    }
}

TEST_F(CanvasDrawing, MaskClipsWithAScissorAndPreserveAspectFits) {
    RectTransform* view = MakeRect("View", canvas, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Row", view, {0, 0}, {600, 100}, Color::white);
    auto draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].scissor);
    // The 400 unit view spans x 170 to 370. The row inside it is 300 pixels wide and would reach
    // from 120 to 420 unclipped.
    EXPECT_EQ(draws[0].scissorRect.x, 170);
    EXPECT_EQ(draws[0].scissorRect.width, 200);

    // A square sprite in a wide rect keeps its shape, centred by the pivot.
    Screen::SetSize(1080, 1920);
    Image* icon = MakeImage("Icon", canvas, {0, -600}, {300, 100}, Color::white);
    icon->sprite = Sprite::White();
    icon->preserveAspect = true;
    draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    // The screen now matches the reference, so units are pixels. The rect is centred on (540,
    // 360), and its height of 100 limits the square to 100 a side. Index 1 is the icon because the
    // row is still drawn first.
    EXPECT_EQ(Inspect(draws[1]).screen, Rect::MinMaxRect(490, 310, 590, 410));
    icon->SetNativeSize();
    EXPECT_EQ(icon->rectTransform()->sizeDelta(), Sprite::White()->size());
}

}  // namespace

namespace {

// Runs at the reference size, so text rects can be read directly in pixels.
class TextDrawing : public CanvasDrawing {
protected:
    void SetUp() override {
        CanvasDrawing::SetUp();
        Screen::SetSize(1080, 1920);
        // Skipping during setup keeps the test body from running, so the tests can use the font
        // without checking it.
        if (!Font::Default()) GTEST_SKIP() << "no system font installed";
    }
    Text* MakeText(const std::string& s, Vector2 size, TextAnchor a = TextAnchor::UpperLeft) {
        RectTransform* rt = MakeRect("Label", canvas, {0, 0}, size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->text = s;
        t->alignment = a;
        return t;
    }
};

TEST_F(TextDrawing, GlyphsSitInsideTheRectByAlignment) {
    Text* t = MakeText("Play", {600, 200}, TextAnchor::MiddleCenter);
    auto draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mesh->vertices().size(), 4u * 4);  // one quad per letter
    EXPECT_EQ(draws[0].material, t->resolvedFont()->material());
    EXPECT_NE(draws[0].texture, nullptr);
    Rect inked = Inspect(draws[0]).screen;
    // The tolerances allow for glyph shapes that vary with the installed font. The 600x200 label
    // spans x 240 to 840 and y 860 to 1060, which also gives the upper-left limits below.
    EXPECT_NEAR(inked.center().x, 540, 12);
    EXPECT_NEAR(inked.center().y, 960, 20);
    t->alignment = TextAnchor::UpperLeft;
    inked = Inspect(Draw()[0]).screen;
    EXPECT_NEAR(inked.xMin(), 240, 8);
    EXPECT_GT(inked.yMax(), 1040);
    EXPECT_LE(inked.yMax(), 1060.5f);
    // A shadow draws every glyph twice, under the text.
    t->shadow = true;
    EXPECT_EQ(Draw()[0].mesh->vertices().size(), 4u * 4 * 2);
}

TEST_F(TextDrawing, WrappingOverflowAndPreferredSize) {
    const std::string sentence = "Slice every enemy and free the hostage";
    Text* t = MakeText(sentence, {300, 600});
    // The layout is read only after a draw, here and again after the overflow mode changes.
    Draw();
    EXPECT_GT(t->layout().lineCount, 2);
    t->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    Draw();
    EXPECT_EQ(t->layout().lineCount, 1);
    // Only the lines that fit in a short box are drawn.
    t->horizontalOverflow = Text::HorizontalOverflow::Wrap;
    t->rectTransform()->SetSizeDelta({300, 60});
    // Text and width stay the same for both counts, so only the vertical overflow mode can add
    // vertices.
    size_t truncated = Draw()[0].mesh->vertices().size();
    t->verticalOverflow = Text::VerticalOverflow::Overflow;
    EXPECT_GT(Draw()[0].mesh->vertices().size(), truncated);
    // Preferred width grows with the string; an empty string draws nothing.
    float shortWidth = (t->text = "Go", t->preferredSize(0));
    t->text = sentence;
    EXPECT_GT(t->preferredSize(0), shortWidth * 5);
    EXPECT_NEAR(t->preferredSize(1), t->fontSize, t->fontSize * 0.6f);
    t->text.clear();
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
