#pragma once
// Starts the Animator on the same object in a chosen state at a normalised time, optionally
// holding it there (speed 0): for showcases and for templates that begin mid-motion.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class AnimatorStartState : public Behaviour {
    LS_COMPONENT(AnimatorStartState, Behaviour)
public:
    std::string state;
    int layer = -1;
    float normalizedTime = 0;
    bool hold = false;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
