#pragma once
// The result screen's multiplier chooser: an arrow swings along a bar until the player taps
// "claim"; the nearer the arrow is to the middle at that moment, the higher the multiplier
// (2 at the ends, up to Steps + 1 in the middle).
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TapTimingView : public engine::Behaviour {
    LS_COMPONENT(TapTimingView, engine::Behaviour)

    engine::Ref<engine::GameObject> DefaultButtonDock;
    engine::Ref<engine::GameObject> TapTimingButtonDock;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::Transform> Arrow;
    float MinPos = -300;
    float MaxPos = 300;
    int Steps = 3;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Text> defaultMultiText;

    // Starts the arrow in the middle, moving down; `onClick` hears the chosen multiplier.
    void Show(int defauleMulti, std::function<void(int)> onClick);
    // Fixes the multiplier at the arrow's place and reports it, once per Show.
    void Stop();
    int GetMultiply();

    float pos() const { return _pos; }
    // The arrow's place from 0 to 1 (tests and the screenshots pin it).
    void SetPos(float u) { _pos = u; }
    bool stopped() const { return _stop; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    void ShowMultiText(engine::Text* text, int multi) const;

    float _pos = 0.5f;
    bool _reverse = false;
    bool _stop = true;
    std::function<void(int)> _callback;
};

}  // namespace game
