#pragma once
namespace engine {
class Engine;
// Registers the UI component types and the system that lays the canvases out every frame.
void InstallUI(Engine& engine);
}  // namespace engine
