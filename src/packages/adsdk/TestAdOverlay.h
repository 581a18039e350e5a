#pragma once
// What the test network puts on screen while one of its ads plays: a house promotion card over
// everything, with the ad's count-down, a skip button once the ad allows it and a close button
// on the end card. Built with the UI toolkit; its buttons act through the network as a user's
// taps would, and it removes itself when the network reports the show closed.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace adsdk {

struct ShowStatus;

class TestAdOverlay final : public engine::Behaviour {
    LS_COMPONENT(TestAdOverlay, engine::Behaviour)
public:
    // Above every game canvas.
    static constexpr int SortingOrder = 32000;

    // The overlay of a show that is on screen (null when the show is already gone).
    static TestAdOverlay* Open(int showId);

    int showId() const { return m_ShowId; }
    engine::GameObject* skipButton() const { return m_Skip.get(); }
    engine::GameObject* closeButton() const { return m_Close.get(); }
    engine::GameObject* callToAction() const { return m_Action.get(); }
    const engine::Text* countdown() const { return m_Countdown.get(); }

    void Update() override;

private:
    void Build(const ShowStatus& status);
    void Refresh(const ShowStatus& status);

    int m_ShowId = 0;
    engine::Ref<engine::GameObject> m_Skip, m_Close, m_Action, m_CountdownBadge;
    engine::Ref<engine::Text> m_Countdown, m_SkipLabel, m_RewardLine;
    engine::Ref<engine::Image> m_Progress;
};

}  // namespace adsdk
