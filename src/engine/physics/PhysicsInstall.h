#pragma once

namespace engine {

class Engine;

// Registers the physics component types for scene files and adds the physics system, set up
// from the project settings (gravity, layer collision matrix).
void InstallPhysics(Engine& engine);
// Registration only, for tools that load content.
void RegisterPhysicsTypes();

}  // namespace engine
