#include "ui/ViewControllerLoadAnimation.h"

#include <memory>

#include "ui/Guarded.h"
#include "ui/ViewController.h"

namespace game {

namespace {
// The end of a phase: clears its flag and calls on, once even if the phase reports twice. A
// phase that throws is logged and ends at once, so neither a stack nor the loading screen
// waits for it.
std::function<void()> PhaseEnd(engine::Ref<ViewControllerLoadAnimation> self,
                               bool ViewControllerLoadAnimation::*flag, std::function<void()> onEnd) {
    auto done = std::make_shared<bool>(false);
    return [self, flag, done, onEnd = std::move(onEnd)] {
        if (*done) return;
        *done = true;
        if (ViewControllerLoadAnimation* a = self.get()) a->*flag = false;
        if (onEnd) onEnd();
    };
}
}  // namespace

void ViewControllerLoadAnimation::PlayShowAnimation(ViewController* controller, std::function<void()> onEnd) {
    m_CurViewController = controller;
    inShowAnim = true;
    auto end = PhaseEnd(this, &ViewControllerLoadAnimation::inShowAnim, std::move(onEnd));
    if (!GuardedHook([&] { _PlayShowAnim(controller, end); })) end();
}

void ViewControllerLoadAnimation::PlayInLoadingAnimation(std::function<void()> onEnd) {
    inLoadingAnim = true;
    auto end = PhaseEnd(this, &ViewControllerLoadAnimation::inLoadingAnim, std::move(onEnd));
    if (!GuardedHook([&] { _PlayInLoadingAnim(end); })) end();
}

void ViewControllerLoadAnimation::PlayHideAnimation(std::function<void()> onEnd) {
    inHideAnim = true;
    auto end = PhaseEnd(this, &ViewControllerLoadAnimation::inHideAnim, std::move(onEnd));
    if (!GuardedHook([&] { _PlayHideAnim(end); })) end();
}

}  // namespace game
