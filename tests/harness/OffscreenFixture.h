#pragma once
// For tests that draw through real GL: one offscreen context per test suite, and a harness
// with the offscreen renderer for each test. The tests skip, saying why, where no GL ES 3.0
// context can be made. Header-only: the harness library does not link the platform or render
// code, the programs that use this do.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderInstall.h"
#include "harness/Harness.h"

namespace engine::test {

class OffscreenFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowConfig cfg;
        cfg.offscreen = true;
        s_Window = PlatformWindow::Create(cfg, &s_Why);
    }
    static void TearDownTestSuite() { s_Window.reset(); }

    void SetUp() override {
        if (!s_Window)
            GTEST_SKIP() << "no GL ES 3.0 context can be made here, so nothing is drawn: " << s_Why;
        Screen::SetSize(s_Window->drawableWidth(), s_Window->drawableHeight());
        HarnessOptions o;
        o.install = [this](Engine& e) {
            ASSERT_TRUE(InstallRender(e, RenderMode::Offscreen));
            InstallMore(e);
        };
        m_Harness = std::make_unique<Harness>(o);
    }
    void TearDown() override {
        m_Harness.reset();
        Screen::SetSize(540, 960);
    }

    // What a suite plugs in besides the renderer.
    virtual void InstallMore(Engine&) {}

    static inline std::unique_ptr<PlatformWindow> s_Window;
    static inline std::string s_Why;
    std::unique_ptr<Harness> m_Harness;
};

}  // namespace engine::test
