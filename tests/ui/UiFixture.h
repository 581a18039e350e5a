#pragma once
// A headless engine with the renderer, the UI toolkit and the game's types, and a journal
// that displays and covers write their hooks into.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "harness/GameHarness.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerLoadAnimation.h"

namespace uitest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
inline void Note(std::string s) {
    Journal().push_back(std::move(s));
}

// Which hook of which display throws, for the guarded-hook cases.
inline std::string& ThrowAt() {
    static std::string s;
    return s;
}

// Writes "<id>.<hook>" for every hook; throws where ThrowAt() names it.
class JournalView : public game::ViewController {
    LS_COMPONENT(JournalView, game::ViewController)
    int panelsBuilt = 0;
    int panelsDestroyed = 0;
    bool hasPanel = false;

    void WillLoadView() override {
        Hook("WillLoadView");
        if (!hasPanel) ++panelsBuilt;
        hasPanel = true;
    }
    void DidLoadView() override { Hook("DidLoadView"); }
    void OnLoadedViewEnd() override { Hook("OnLoadedViewEnd"); }
    void WillHideView() override { Hook("WillHideView"); }
    void DidHideView() override { Hook("DidHideView"); }
    void OnViewDelete() override {
        Hook("OnViewDelete");
        // Destroys its panel only while it has one.
        if (hasPanel) ++panelsDestroyed;
        hasPanel = false;
    }

private:
    void Hook(const char* hook) {
        const std::string entry = viewId() + "." + hook;
        Note(entry);
        if (ThrowAt() == entry) throw std::runtime_error("hook failed: " + entry);
    }
};

// A second class, and one derived from the first: lookups are by exact class.
class OtherView : public JournalView {
    LS_COMPONENT(OtherView, JournalView)
};

// A cover whose phases end at once (or after some frames), writing "cover.<phase>".
class TestCover : public game::ViewControllerLoadAnimation {
    LS_COMPONENT(TestCover, game::ViewControllerLoadAnimation)
    int hideFrames = 0;
    bool throwOnShow = false;

    void Update() override {
        if (m_PendingHide && --m_Left <= 0) std::exchange(m_PendingHide, nullptr)();
    }

protected:
    void _PlayShowAnim(game::ViewController*, std::function<void()> onEnd) override {
        Note("cover.show");
        if (throwOnShow) throw std::runtime_error("cover failed");
        onEnd();
    }
    void _PlayInLoadingAnim(std::function<void()> onEnd) override {
        Note("cover.loading");
        onEnd();
    }
    void _PlayHideAnim(std::function<void()> onEnd) override {
        Note("cover.hide");
        if (hideFrames <= 0) {
            onEnd();
            return;
        }
        m_Left = hideFrames;
        m_PendingHide = std::move(onEnd);
    }

private:
    std::function<void()> m_PendingHide;
    int m_Left = 0;
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : h(engine::test::GameHarnessOptions()) {
        Journal().clear();
        ThrowAt().clear();
    }
    ~UiTest() override {
        Journal().clear();
        ThrowAt().clear();
    }
    engine::test::Harness h;
};

}  // namespace uitest
