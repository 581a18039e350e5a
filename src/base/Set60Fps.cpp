/*
 * Makes one application-wide setting at start; nothing here restores it later.
 */
#include "base/Set60Fps.h"

#include "engine/core/Application.h"

namespace game {

void Set60Fps::Start() {
    engine::Application::SetTargetFrameRate(60);
}

}  // namespace game
