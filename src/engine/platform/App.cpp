/*
 * Starts a runner and hands it to the frame loop; a nonzero start code skips the loop.
 */
#include "engine/platform/App.h"

#include <memory>

#include "engine/platform/AppRunner.h"

namespace engine {

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    auto runner = std::make_unique<AppRunner>(options, hooks);
    if (const int code = runner->Start()) return code;
    return DriveApp(std::move(runner));
}

}  // namespace engine
