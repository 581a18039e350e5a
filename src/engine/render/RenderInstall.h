#pragma once
#include "engine/core/Engine.h"

namespace engine {

enum class RenderMode {
    Headless,   // the null device: everything but the drawing
    Recording,  // the null device keeping what would be drawn, draw calls included (tests)
    Offscreen,  // GL ES through the offscreen context the platform made
    Windowed,   // GL ES into the platform's window
};

// Registers the render component types and asset loaders (meshes, materials, textures,
// sprites, fonts) and adds the render system. The GL modes need the platform's context to be
// current; when no GL device can be made the error is logged, the null device is installed
// and false is returned.
bool InstallRender(Engine& engine, RenderMode mode);

// Registration only (also done by InstallRender); for tools that load content.
void RegisterRenderTypes();

}  // namespace engine
