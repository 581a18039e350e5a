// Blade component types, for scene files and AddComponentByName.
#include "blade/BladeTypes.h"

#include "blade/BattleAttackBtn.h"
#include "blade/BattleCamera.h"
#include "blade/JoyPad.h"
#include "blade/JoyPadEvent.h"
#include "blade/KnifeLight.h"
#include "blade/KnifeLightFire.h"
#include "blade/KnifeLightPlayer.h"
#include "blade/SlicableCharacter.h"
#include "blade/SwordsmanCamera.h"
#include "blade/TapTimingView.h"
#include "blade/UITouchObject.h"
#include "blade/ZLineRenderer.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

// Each Register call enters a component class in the shared registry, and a chained Method call
// attaches a member function under a string name. The string is separate from the C++ identifier,
// so renaming a method leaves its key unchanged. This has to run before a scene or a lookup by
// name asks for one of these types.
void RegisterBladeTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ZLineRenderer>().Method("TestRenderMesh", &ZLineRenderer::TestRenderMesh);
    r.Register<KnifeLightPlayer>()
        .Method("Disactive", &KnifeLightPlayer::Disactive)
        .Method("TestSetKnifes", &KnifeLightPlayer::TestSetKnifes);
    // The same key on KnifeLightPlayer is bound to that class's own member.
    r.Register<KnifeLight>().Method("Disactive", &KnifeLight::Disactive);
    r.Register<KnifeLightFire>();
    r.Register<SlicableCharacter>();
    r.Register<TapTimingView>();
    r.Register<JoyPad>();
    r.Register<JoyPadEvent>();
    r.Register<BattleAttackBtn>().Method("DoClick", &BattleAttackBtn::DoClick);
    r.Register<UITouchObject>();
    r.Register<BattleCamera>();
    r.Register<SwordsmanCamera>();
}

}  // namespace game
