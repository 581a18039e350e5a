#include "screens/Star.h"

#include "base/DoActionDelay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void Star::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("starIcon", starIcon);
}

void Star::Init(bool showStar) {
    if (engine::GameObject* icon = starIcon.get()) icon->SetActive(showStar);
    if (!showStar) return;
    engine::Ref<engine::ParticleSystem> effect = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!effect) return;
    // The screen may be gone by then (a button pressed at once).
    DoActionDelay::DelayAction(EffectDelay, [effect] {
        if (effect) effect->Play();
    });
}

}  // namespace game
