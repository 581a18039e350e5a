// The desktop drives the frames with a blocking loop; a browser page drives them from its
// animation frames instead (backend/web/).
#ifndef __EMSCRIPTEN__
#include <chrono>
#include <thread>

#include "engine/platform/AppRunner.h"

namespace engine {

int DriveApp(std::unique_ptr<AppRunner> runner) {
    for (;;) {
        const FrameStep step = runner->Frame();
        if (step == FrameStep::Ended) break;
        if (step == FrameStep::Paused) {
            // Nothing runs in the background; wake up now and then for the way back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else {
            runner->Pace();
        }
    }
    return runner->Finish();
}

}  // namespace engine
#endif
