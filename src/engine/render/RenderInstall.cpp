/*
 * Wires rendering into an engine. InstallRender registers the types and loaders, refills the
 * scene-wide colours from the project settings, chooses a device for the mode and hands it to a
 * new RenderSystem. When a GL device can't be made, the engine still gets a working system on the
 * null device, and only the return value and the log tell the difference.
 */
#include "engine/render/RenderInstall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// After the game's systems that move things in LateUpdate, before audio's frame end.
constexpr int kRenderSystemOrder = 100;
}  // namespace

void RegisterRenderTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<Camera>();
    r.Register<Renderer>();
    r.Register<MeshFilter>();
    r.Register<MeshRenderer>();
    r.Register<SkinnedMeshRenderer>();
    r.Register<ModelInstance>();
    r.Register<Light>();
    r.Register<LineRenderer>();
    r.Register<ParticleSystem>();
    r.Register<TextMesh>();
    r.Register<SpriteRenderer>();
    r.Register<RenderEnvironment>();
    RegisterTextureLoaders();
    RegisterSpriteLoader();
    RegisterMaterialLoader();
    RegisterMeshLoader();
    RegisterModelLoader();
    RegisterFontLoader();
}

bool InstallRender(Engine& engine, RenderMode mode) {
    RegisterRenderTypes();
    // Refills the colours from the project settings as they are now, replacing what static
    // initialisation or an earlier scene left there.
    RenderSettings::ResetToDefaults();
    std::unique_ptr<RenderDevice> device;
    bool ok = true;
    if (mode == RenderMode::Recording) {
        device = CreateRecordingDevice();
    } else if (mode != RenderMode::Headless) {
        std::string err;
        // Offscreen waits for each frame to finish before the next, while Windowed lets one frame
        // queue.
        device = CreateGlesDevice(
            &err, mode == RenderMode::Offscreen ? FramePacing::FinishBeforeNext : FramePacing::OneQueued);
        if (!device) {
            Debug::LogErrorFormat("Renderer: no GL device ({}); nothing will be drawn", err);
            ok = false;
        }
    }
    // Reached with no device in two cases: Headless, where this is the normal choice and ok stays
    // true, and a failed GL device, where ok is already false.
    if (!device) device = CreateNullDevice();
    engine.AddSystem(std::make_unique<RenderSystem>(std::move(device)), kRenderSystemOrder);
    return ok;
}

}  // namespace engine
