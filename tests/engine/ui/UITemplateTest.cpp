/*
 * Loads a tab bar from a template asset, instantiates it and checks that its two toggles share the
 * root's ToggleGroup and that a tap moves the selection from one to the other.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Toggle.h"

using namespace uitest;

namespace {

using UiTemplate = UiTest;

TEST_F(UiTemplate, TabBarFromAFileLaysOutAndSwitches) {
    GameObject* original = Resources::LoadTemplate("UI/Tabs");
    ASSERT_TRUE(original) << testing::PrintToString(h.log().Errors());
    GameObject* tabs = Instantiate(original);
    h.Step(1);
    EXPECT_TRUE(h.log().Errors().empty()) << testing::PrintToString(h.log().Errors());
    auto* left = tabs->transform()->Find("Left")->gameObject()->GetComponent<Toggle>();
    auto* right = tabs->transform()->Find("Right")->gameObject()->GetComponent<Toggle>();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->group(), tabs->GetComponent<ToggleGroup>());
    // The nested rects stretch over the canvas's own size; taps pick the right half.
    Tap({800, 100});
    // x = 800 is past 540, the middle of the 1080-wide screen UiTest sets.
    EXPECT_FALSE(left->isOn());
    EXPECT_TRUE(right->isOn());
}

}  // namespace
