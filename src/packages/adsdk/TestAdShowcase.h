#pragma once
// Development aid for the gallery scene "AdGallery": plays one kind of test ad over and over,
// so the overlay can be looked at and its buttons tried without going through the game.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace adsdk {

class TestAdShowcase final : public engine::Behaviour {
    LS_COMPONENT(TestAdShowcase, engine::Behaviour)
public:
    std::string kind = "rewardedVideo";  // "splash", "rewardedVideo" or "fullScreenVideo"
    float watchSeconds = 8;
    float closeAfterSeconds = 2;
    float pauseSeconds = 1;  // between one ad's close and the next request

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Shared with the network's listeners, which may outlive the component.
    struct State {
        std::atomic<bool> closed{false};
        std::atomic<int> shows{0};
    };

private:
    void Request();
    std::shared_ptr<State> m_State = std::make_shared<State>();
    float m_Wait = -1;  // seconds until the next request; negative while an ad is out
};

}  // namespace adsdk
