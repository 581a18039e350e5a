// Blade component types, for scene files and AddComponentByName.
#include "blade/BladeTypes.h"

#include "blade/ZLineRenderer.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterBladeTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ZLineRenderer>().Method("TestRenderMesh", &ZLineRenderer::TestRenderMesh);
}

}  // namespace game
