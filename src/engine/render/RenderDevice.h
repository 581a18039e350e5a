#pragma once
// What the render system asks of a GPU: views (a target, a viewport, a clear) and draw calls of
// meshes with materials. The GL ES device draws them; the null device only counts them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class RenderTexture;

struct SkyGradient {
    Color top;
    Color horizon;
    Color ground;
};

struct ViewLighting {
    Vector3 toLight{0, 1, 0};         // unit vector towards the light
    Color lightColor = Color::black;  // colour times intensity
    Color ambientSky = Color::gray;
    Color ambientGround = Color::gray;
};

struct ViewDesc {
    const RenderTexture* target = nullptr;    // null: the window (or offscreen surface)
    int x = 0, y = 0, width = 0, height = 0;  // viewport in target pixels, origin bottom-left
    Matrix4x4 viewProjection;
    Matrix4x4 inverseViewProjection;
    Vector3 cameraPosition;
    bool orthographic = false;
    bool clearColor = false;
    bool clearDepth = false;
    bool drawSky = false;
    Color background = Color::black;
    SkyGradient sky;
    ViewLighting lighting;
    std::string label;  // the camera's name, for debugging and tests
};

struct ScissorRect {
    int x = 0, y = 0, width = 0, height = 0;  // target pixels, origin bottom-left
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    const Texture* texture = nullptr;  // replaces the material's main texture (glyph pages, sprites)
    Color tint = Color::white;         // multiplies the material colour
    bool depthTest = true;             // off for screen-overlay UI
    bool scissor = false;
    ScissorRect scissorRect;
};

// The last step of a glow camera: `source` holds the glowing parts drawn small and blurred;
// its light is added to the rectangle of `target` (null: the window). The blur and the
// sampling are the device's, so no GL leaves the backend.
struct GlowDesc {
    const RenderTexture* source = nullptr;
    const RenderTexture* target = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // in target pixels, origin bottom-left
    float intensity = 1.0f;
    float veil = 0.5f;
};

struct DeviceStats {
    int frames = 0;
    int views = 0;
    int draws = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    int glowPasses = 0;
    int programsLinked = 0;  // GL programs built: each on its first draw, once
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual const char* name() const = 0;
    // False for the null device: nothing to read back, nothing to look at.
    virtual bool drawsPixels() const = 0;
    // False where nothing is done with draw calls (the plain null device): the render system
    // then culls, gathers and sorts nothing, and canvases build no meshes.
    virtual bool takesDraws() const { return true; }

    virtual void BeginFrame(int width, int height) = 0;
    virtual void BeginView(const ViewDesc& view) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    // The glow pass (devices without pixels ignore both): blur a glow target in place, with
    // `passes` rounds reaching `spread` texels further each; add a blurred one to the picture.
    virtual void BlurGlow(RenderTexture& /*target*/, float /*spread*/, int /*passes*/) {}
    virtual void AddGlow(const GlowDesc&) {}
    virtual void EndFrame() = 0;
    // Brings the GPU copy of a mesh up to date now (drawing does it too); nothing when headless.
    virtual void Upload(const Mesh&) {}

    // The last frame's pixels as RGBA, top row first. False when there are none.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // Counters since the device was made (tests and benchmarks).
    const DeviceStats& stats() const { return m_Stats; }
    // Views of the frame being drawn, in order (tests of camera order).
    const std::vector<std::string>& frameViews() const { return m_FrameViews; }
    // The draw calls of the frame, in order; kept by the recording device only (tests).
    const std::vector<DrawCall>& frameDraws() const { return m_FrameDraws; }

protected:
    DeviceStats m_Stats;
    std::vector<std::string> m_FrameViews;
    std::vector<DrawCall> m_FrameDraws;
};

// How far the GL device lets the GPU fall behind. A window keeps one frame queued behind the
// one being recorded, so the two work side by side. Offscreen nothing is shown and the GL is
// mostly a software rasteriser, which stores a whole frame's triangles until it has drawn
// them: there a frame is finished before the next one is recorded (the game's update between
// them still runs beside the drawing), so only one frame's triangles are held at a time.
enum class FramePacing { OneQueued, FinishBeforeNext };

// Headless: counts frames and views, takes no draws, touches no GPU.
std::unique_ptr<RenderDevice> CreateNullDevice();
// The null device that takes every draw and keeps the frame's draw calls (tests of what a
// camera would draw).
std::unique_ptr<RenderDevice> CreateRecordingDevice();
// Needs a current GL ES 3.0 (or desktop GL 3.3) context; null with *error set when there is none.
// A shader is built on its first draw; one that does not build is reported then, and its draws
// are skipped.
std::unique_ptr<RenderDevice> CreateGlesDevice(std::string* error,
                                               FramePacing pacing = FramePacing::OneQueued);
// How many times a GL device was made or asked to do anything since start-up (tests: a headless
// run leaves it at zero). All GL calls of the renderer go through that device.
uint64_t GlesDeviceActivity();

}  // namespace engine
