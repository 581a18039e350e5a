#pragma once
namespace engine {
class Engine;
// Registers the Animator component and the loaders of controllers and clips (JSON files).
void InstallAnimation(Engine& engine);
}  // namespace engine
