#pragma once
// The rumble device of a windowed run: the first game controller that can rumble, else the
// first haptic device with rumble support.
#include <memory>

#include "engine/input/Rumble.h"

namespace engine {

// Null when SDL finds no such device (the usual case on a desktop without a controller).
std::unique_ptr<RumbleDevice> OpenSdlRumbleDevice();

}  // namespace engine
