// The page's data folder: /data, backed by the browser's IndexedDB (page.js mounts it and
// loads it before the game starts). Each write that must survive is handed on to the
// browser's storage as soon as it is done.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/platform/Window.h"

namespace engine {

std::string PlatformPreferencePath() {
    static const bool persisting = [] {
        SetDurableWriteListener([](const std::string&) { EM_ASM(Module.lsPersist()); });
        return true;
    }();
    (void)persisting;
    return "/data";
}

}  // namespace engine
#endif
