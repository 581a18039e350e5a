#pragma once
// Base of the transition animations: three phases (show, in-loading, hide), each of which
// reports its end exactly once. The flags tell which phase is running.
#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

class ViewController;

class ViewControllerLoadAnimation : public engine::Behaviour {
    LS_COMPONENT(ViewControllerLoadAnimation, engine::Behaviour)

    bool inShowAnim = false;
    bool inHideAnim = false;
    bool inLoadingAnim = false;

    ViewController* CurViewController() const { return m_CurViewController.get(); }

    void PlayShowAnimation(ViewController* controller, std::function<void()> onEnd);
    void PlayInLoadingAnimation(std::function<void()> onEnd);
    void PlayHideAnimation(std::function<void()> onEnd);

protected:
    virtual void _PlayShowAnim(ViewController* controller, std::function<void()> onEnd) = 0;
    virtual void _PlayInLoadingAnim(std::function<void()> onEnd) = 0;
    virtual void _PlayHideAnim(std::function<void()> onEnd) = 0;

private:
    engine::Ref<ViewController> m_CurViewController;
};

}  // namespace game
