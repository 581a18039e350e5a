// Tween and motion component types, for scene files and AddComponentByName.
#include "anim/AnimTypes.h"

#include "anim/Rotators.h"
#include "anim/ZRendererAnim.h"
#include "anim/ZTransformAnim.h"
#include "anim/ZTranslateAnim.h"
#include "anim/ZUIAnimTools.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterAnimTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<AnimBase>();
    r.Register<ZTransformAnim>();
    r.Register<ZRendererAnim>();
    r.Register<ZTranslateAnim>();
    r.Register<ZUIAnimTools>();
    r.Register<SelfRotate>();
    r.Register<Rotate>();
    r.Register<RotateObject>();
}

}  // namespace game
