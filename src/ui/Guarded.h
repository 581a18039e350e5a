#pragma once
// Calls from the navigation stack and the transitions into game hooks: an exception there is
// logged with its stack trace and the caller goes on as if the step had ended normally.
#include <exception>

#include "base/GameDebug.h"

namespace game {

template <class F>
bool GuardedHook(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        GameDebug::LogException(e);
    } catch (...) {
        GameDebug::LogError("unknown exception");
    }
    return false;
}

}  // namespace game
