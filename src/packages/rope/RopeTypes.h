#pragma once

namespace rope {
// Makes the rope package's components loadable from scene files.
void RegisterRopeTypes();
}  // namespace rope
