#pragma once
// What the loading screen needs of its animation: a show and a hide phase, each of which
// reports its end exactly once. The loading screen's animation component implements it.
#include <functional>

namespace game {

class SceneLoadingAnimation {
public:
    virtual ~SceneLoadingAnimation() = default;
    virtual void PlayShowAnimation(std::function<void()> onEnd) = 0;
    virtual void PlayHideAnimation(std::function<void()> onEnd) = 0;
};

}  // namespace game
