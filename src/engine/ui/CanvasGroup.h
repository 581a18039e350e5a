#pragma once
// Fades and gates a whole part of the UI at once: alpha multiplies down the tree,
// non-interactable groups disable their widgets, and groups that do not block raycasts let
// pointers pass through to whatever lies behind.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup final : public Behaviour {
    LS_COMPONENT(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void VisitFields(FieldVisitor& v) override;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the enabled groups on `go` and above it.
    static Effect EffectOn(const GameObject* go);
};

}  // namespace engine
