// Battle sandbox component types, for scene files and AddComponentByName.
#include "battle/sandbox/SandboxTypes.h"

#include "battle/sandbox/BattleSandbox.h"
#include "battle/sandbox/SandboxBlock.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterSandboxTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<BattleSandbox>();
    r.Register<SandboxBlock>().Method("Kill", &SandboxBlock::Kill);
}

}  // namespace game
