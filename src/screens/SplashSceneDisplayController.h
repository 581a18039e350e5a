#pragma once
// A splash display: its panel plays the launch images, then the display reports the end once
// through onSplashEnd (nothing of this game's start-up waits for it).
#include <functional>

#include "ui/ViewController.h"

namespace game {

class SplashPanel;

class SplashSceneDisplayController : public ViewController {
    LS_COMPONENT(SplashSceneDisplayController, ViewController)

    std::function<void()> onSplashEnd;

    SplashPanel* panel() const { return m_Panel.get(); }
    bool ended() const { return m_Ended; }

    void DidLoadView() override;
    void WillHideView() override;

private:
    void OnSplashEnd();

    engine::Ref<SplashPanel> m_Panel;
    engine::Ref<engine::GameObject> fakeLoginLoadingAnim;
    bool m_Ended = false;
};

}  // namespace game
