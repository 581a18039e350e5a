// The UI gallery scene through real GL offscreen: every widget kind on one screen, English and
// Chinese labels. Writes ui_gallery.png into the working folder for a look, and checks the
// colours where the widgets are. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInstall.h"
#include "harness/OffscreenFixture.h"

namespace engine::test {
namespace {

class UiGalleryRender : public OffscreenFixture {
protected:
    void InstallMore(Engine& e) override { InstallUI(e); }
};

// Near enough to the palette colour (the fill is flat; edges and text are avoided).
::testing::AssertionResult Near(const uint8_t* p, uint32_t rgb) {
    const int want[3] = {int(rgb >> 16), int((rgb >> 8) & 255), int(rgb & 255)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(p[i]) - want[i]) > 24)
            return ::testing::AssertionFailure()
                   << "got " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return ::testing::AssertionSuccess();
}

TEST_F(UiGalleryRender, EveryWidgetShowsOnTheScreen) {
    Harness& h = *m_Harness;
    h.LoadScene("UIGallery");
    h.Step(3);
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
    std::vector<uint8_t> rgba;
    int w = 0, hgt = 0;
    ASSERT_TRUE(h.engine().GetSystem<RenderSystem>()->ReadFrame(rgba, w, hgt));
    std::string err;
    EXPECT_TRUE(WritePng("ui_gallery.png", rgba, w, hgt, &err)) << err;
    ASSERT_EQ(w, 540);
    // Canvas units are half a pixel at 540×960; (0, 0) is the centre, y up.
    auto at = [&](float ux, float uy) {
        int x = int(270 + ux * 0.5f), y = int(480 + uy * 0.5f);
        return &rgba[(size_t(hgt - 1 - y) * size_t(w) + size_t(x)) * 4];
    };
    EXPECT_TRUE(Near(at(-420, 640), 0xFF7A1A)) << "primary button";
    EXPECT_TRUE(Near(at(420, 640), 0x2D9CDB)) << "secondary button";
    EXPECT_TRUE(Near(at(-300, 190), 0xFF7A1A)) << "slider fill";
    EXPECT_TRUE(Near(at(300, 190), 0xCFC3B0)) << "slider track";
    EXPECT_TRUE(Near(at(-300, 60), 0xE5484D)) << "health fill";
    EXPECT_TRUE(Near(at(360, 60), 0x9E2A2E)) << "health background";
    EXPECT_TRUE(Near(at(130, -80), 0xFFC700)) << "first coin";
    EXPECT_TRUE(Near(at(-400, 870), 0xE6F2FF)) << "background";
    // The faded panel is half way between its blue and the background.
    EXPECT_TRUE(Near(at(-400, -890), 0x8AC7EE)) << "faded panel";
    auto* group = GameObject::Find("Toggles")->GetComponent<ToggleGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // Only the toggle that is on shows its check mark.
    EXPECT_TRUE(Near(at(-442, 340), 0xFFFFFF)) << "first toggle, off";
    EXPECT_TRUE(Near(at(-100, 340), 0xFF7A1A)) << "second toggle, on";
}

}  // namespace
}  // namespace engine::test
