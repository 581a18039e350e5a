/*
 * Raycasters join one shared list when enabled and leave it when disabled; the event system asks
 * the active ones for hits.
 */
#include "engine/ui/BaseRaycaster.h"

#include "engine/ui/ActiveList.h"

namespace engine {

namespace {
ActiveList<BaseRaycaster>& Registry() {
    static ActiveList<BaseRaycaster> raycasters;
    return raycasters;
}
}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::ActiveRaycasters() {
    return Registry().Active();
}

void BaseRaycaster::OnEnable() {
    Registry().Add(this);
}

void BaseRaycaster::OnDisable() {
    Registry().Remove(this);
}

}  // namespace engine
