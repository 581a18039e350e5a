// The GL ES 3.0 device. Runs on a current context made by the platform layer (an SDL window,
// SDL's offscreen driver with EGL, or a WebGL 2 canvas). Desktop GL 3.3 cores accept the same
// calls, so the shaders are written for ES 3.00 only.
#include "engine/render/backend/gles/GlApi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/gles/GlesShaderSources.h"

namespace engine {

namespace {

// Raised on entry to the device calls that may touch GL, even when they then return early. It is
// shared by successive devices and not reset, so only the difference between two readings means
// something.
uint64_t g_Activity = 0;

// One interleaved vertex as it lies in the vertex buffer: 12 bytes of position, 12 of normal, 8 of
// uv and 4 of colour.
struct VertexGpu {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// Padding would change the stride of each mesh buffer, so a change to the struct has to be made
// knowingly here.
static_assert(sizeof(VertexGpu) == 36);

// One slot of the mesh table. The owner id tells whether a handle found on a mesh really refers to
// this slot, and the version is that of the last upload.
struct GpuMesh {
    int ownerId = 0;  // instance id of the mesh; 0 = free slot
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Allocated sizes, which for dynamic meshes can be larger than the data in use.
    GLsizeiptr vboBytes = 0, iboBytes = 0;
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per sub-mesh: first index, count
};

// One slot of the texture table, used for both kinds of texture. A sampled image leaves the
// framebuffer and depth names at 0, which is how RenderTarget tells that it cannot be drawn into.
struct GpuTexture {
    int ownerId = 0;
    GLuint texture = 0;
    GLuint framebuffer = 0, depth = 0;  // render textures
    int width = 0, height = 0;
    uint32_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
};

// A linked program with its uniform locations. A location stays -1 when the shader has no such
// uniform, and the code that sets optional uniforms tests for that, so one struct serves both the
// material programs and the passes.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, mainTexST = -1, mainTex = -1;
    GLint color = -1, emission = -1, params = -1, additive = -1, glyphs = -1;
    GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, cameraPos = -1;
    GLint invViewProj = -1, skyTop = -1, skyHorizon = -1, skyGround = -1, skyOrtho = -1;
    GLint blurStep = -1, glow = -1;
    uint64_t viewSerial = 0;  // the view whose uniforms are loaded
    bool failed = false;      // did not build: its draws are skipped, reported once
};

// The material programs, then the device's own passes. Unlit, particle, UI and text draws share
// one program: a software driver keeps every linked program's compiled code and intermediate
// forms for good (about three quarters of a megabyte each), and the four differ by a branch.
enum ProgramSlot {
    kLitProgram,
    kUnlitProgram,
    kGlowProgram,
    kSkyProgram,
    kBlurProgram,
    kGlowAddProgram,
    kProgramCount
};

int ProgramFor(ShaderKind kind) {
    // The four kinds that share the unlit program leave the switch by break; Draw tells them apart
    // through uniforms.
    switch (kind) {
        case ShaderKind::Lit:
            return kLitProgram;
        case ShaderKind::Glow:
            return kGlowProgram;
        case ShaderKind::Unlit:
        case ShaderKind::Particle:
        case ShaderKind::UI:
        case ShaderKind::Text:
            break;
    }
    return kUnlitProgram;
}

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

const ProgramSource& SourceOf(int slot) {
    // The entries follow the order of ProgramSlot, which indexes the table. A new slot needs its
    // entry at the same place, or a program would be built from the wrong sources or from null
    // pointers.
    static const ProgramSource sources[kProgramCount] = {
        {"Lit", gles::kCommonVertexShader, gles::kLitFragmentShader},
        {"Unlit", gles::kCommonVertexShader, gles::kUnlitFragmentShader},
        {"Glow", gles::kCommonVertexShader, gles::kGlowFragmentShader},
        {"Sky", gles::kSkyVertexShader, gles::kSkyFragmentShader},
        {"Blur", gles::kFullscreenVertexShader, gles::kBlurFragmentShader},
        {"GlowAdd", gles::kFullscreenVertexShader, gles::kGlowAddFragmentShader},
    };
    return sources[slot];
}

// Returns a shader the caller has to delete, or 0 with the driver's log in error. On failure the
// shader object is already gone.
GLuint Compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and one byte longer than the length passed on, so the text ends properly
        // even if the driver writes nothing.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        if (error) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds both shaders, links them and looks up the uniforms. On failure the id is 0 and the GL
// objects made on the way are deleted. On success the new program is left in use, which UseProgram
// relies on to keep its cached program right.
bool Link(Program& p, const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Detached, the shaders' compiled code is freed now; attached, it would live as long as
    // the program.
    glDetachShader(p.id, v);
    glDetachShader(p.id, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = loc("u_Model");
    p.viewProj = loc("u_ViewProj");
    p.normalMatrix = loc("u_NormalMatrix");
    p.mainTexST = loc("u_MainTexST");
    p.mainTex = loc("u_MainTex");
    p.color = loc("u_Color");
    p.emission = loc("u_Emission");
    p.params = loc("u_Params");
    p.additive = loc("u_Additive");
    p.glyphs = loc("u_Glyphs");
    p.lightDir = loc("u_LightDir");
    p.lightColor = loc("u_LightColor");
    p.ambientSky = loc("u_AmbientSky");
    p.ambientGround = loc("u_AmbientGround");
    p.cameraPos = loc("u_CameraPos");
    p.invViewProj = loc("u_InvViewProj");
    p.skyTop = loc("u_SkyTop");
    p.skyHorizon = loc("u_SkyHorizon");
    p.skyGround = loc("u_SkyGround");
    p.skyOrtho = loc("u_Ortho");
    p.blurStep = loc("u_Step");
    p.glow = loc("u_Glow");
    // A uniform is set on the program in use, so this has to come first. The sampler reads unit 0,
    // the unit BeginFrame makes active, and is not set again.
    glUseProgram(p.id);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    return true;
}

void SetColor(GLint loc, Color c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

// Inverse transpose of the upper 3x3, up to a positive factor (the shader normalises).
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // Works from cofactors instead of an inverse, so a matrix flattened by a zero scale causes no
    // division by zero. A scale of (2, 1, 1) gives the diagonal 1, 2, 2, which is the inverse
    // transpose 0.5, 1, 1 times the determinant 2.
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    // Cofactors; cofactor(row, col) = det * inverse(col, row), i.e. det * inverse-transpose.
    float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    // A mirroring matrix has a negative determinant, which would turn the normals inside out. For
    // a scale of (-1, 1, 1) the cofactors are 1, -1, -1, and the sign corrects them to -1, 1, 1.
    const float det = a * cof[0][0] + b * cof[0][1] + c * cof[0][2];
    const float sign = det < 0 ? -1.0f : 1.0f;
    // Column-major for GL: element (row r, col c) at c * 3 + r.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = cof[r][col] * sign;
}

// Draws through GL while keeping a copy of the state it last set, so that repeated settings cost
// no calls. A frame runs from BeginFrame through views, each with its draws, to EndFrame. Meshes
// and textures are uploaded when first used or when their version has moved, and programs are
// linked on first use. GL calls made elsewhere between BeginFrame and EndFrame would leave the
// cached state wrong.
class GlesDevice final : public RenderDevice {
public:
    explicit GlesDevice(FramePacing pacing) : m_Pacing(pacing) {}
    bool Init(std::string* error);
    ~GlesDevice() override;

    const char* name() const override { return "gles3"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void BeginView(const ViewDesc& view) override;
    void Draw(const DrawCall& call) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void BlurGlow(RenderTexture& target, float spread, int passes) override;
    void AddGlow(const GlowDesc& desc) override;

    // Brings a mesh to the GPU ahead of its first draw. It leaves the mesh's vertex array bound,
    // with the cache aware of it.
    void Upload(const Mesh& mesh) override {
        ++g_Activity;
        Prepare(mesh);
    }

    void ReleaseMesh(const Mesh* mesh, uint32_t handle);
    void ReleaseTexture(const Texture* texture, uint32_t handle);

    // The release hooks are plain function pointers and cannot carry an object, so they find the
    // device here.
    static GlesDevice* s_Current;

private:
    // The returned pointer leads into m_Meshes and holds only until that vector grows, so it
    // should not be kept across another Prepare.
    GpuMesh* Prepare(const Mesh& mesh);
    GLuint PrepareTexture(const Texture* texture);
    GpuTexture* RenderTarget(const RenderTexture& rt);
    void UploadMesh(const Mesh& mesh, GpuMesh& gm);
    void ApplyState(BlendMode blend, CullMode cull, bool depthTest, bool depthWrite);
    void LoadViewUniforms(Program& p);
    // One triangle over the viewport into a framebuffer, sampling a texture.
    void FullscreenPass(GLuint intoFb, GLuint fromTex);
    void Scissor(bool on, const ScissorRect& r);
    // The program of a slot in use, linked now if this is its first draw; null if it does not
    // build. A software driver keeps each linked program's compiled code for good, so a scene
    // pays only for the kinds it draws (a menu links no lit or glow programs).
    Program* UseProgram(int slot);

    std::array<Program, kProgramCount> m_Programs;
    // The blur's second target, the size of the glow target.
    std::unique_ptr<RenderTexture> m_GlowScratch;
    GLuint m_EmptyVao = 0;
    // The handle stored on a mesh is the index plus one, which leaves 0 to mean that it was never
    // uploaded. Freed slots are listed in m_FreeMeshes and filled again before the table grows.
    std::vector<GpuMesh> m_Meshes;  // handle - 1
    std::vector<uint32_t> m_FreeMeshes;
    std::vector<GpuTexture> m_Textures;  // handle - 1
    std::vector<uint32_t> m_FreeTextures;
    // Kept between uploads so that meshes rebuilt each frame do not allocate each time.
    std::vector<VertexGpu> m_VertexScratch;
    std::vector<uint32_t> m_IndexScratch;

    ViewDesc m_View;
    // Starts at 0, as does Program::viewSerial, so a view has to begin before the first draw for
    // its uniforms to be loaded.
    uint64_t m_ViewSerial = 0;
    int m_FrameWidth = 0, m_FrameHeight = 0;
    GLuint m_BoundFramebuffer = 0;

    // Cached state.
    GLuint m_Program = 0;
    // Each holds the enum or bool last sent to GL as an int, with -1 for unknown, which differs
    // from any real value and so forces the next call through.
    int m_Blend = -1, m_Cull = -1, m_DepthTest = -1, m_DepthWrite = -1, m_ScissorOn = -1;
    ScissorRect m_ScissorRect{-1, -1, -1, -1};
    GLuint m_Vao = 0, m_BoundTexture = 0;

    // Waits for the frame's end before the next frame (or the one after it) is recorded. An
    // offscreen surface is never really swapped, so without a wait a software driver queues
    // frame after frame, each holding the buffer contents its draws read.
    void WaitForLastFrame();
    // The end of the last frame's commands.
    GLsync m_FrameFence = nullptr;
    FramePacing m_Pacing;
};

GlesDevice* GlesDevice::s_Current = nullptr;

bool GlesDevice::Init(std::string* error) {
    ++g_Activity;
    if (gles::ContextGlVersion() < 30) {
        if (error) *error = "no current GL context with version 3.0 or later";
        return false;
    }
    // Passes that draw three vertices without attributes still bind a vertex array, because
    // desktop core profiles refuse to draw with none.
    glGenVertexArrays(1, &m_EmptyVao);
    glFrontFace(GL_CW);  // clockwise front faces, as the meshes are wound
    // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 image 5 pixels wide
    // would be read as if its rows were 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Set before the hooks, which look it up. The newest device takes the hooks over from an
    // earlier one.
    s_Current = this;
    Mesh::SetReleaseHook([](const Mesh* m, uint32_t h) {
        if (s_Current) s_Current->ReleaseMesh(m, h);
    });
    Texture::SetReleaseHook([](const Texture* t, uint32_t h) {
        if (s_Current) s_Current->ReleaseTexture(t, h);
    });
    glGetError();  // start the frame with a clean error state
    return true;
}

GlesDevice::~GlesDevice() {
    ++g_Activity;
    // The hooks have to go before the members do: m_GlowScratch is destroyed after this body, and
    // its texture destructor would otherwise call back into a device half torn down. If a newer
    // device has taken over, its hooks are left in place.
    if (s_Current == this) {
        s_Current = nullptr;
        Mesh::SetReleaseHook(nullptr);
        Texture::SetReleaseHook(nullptr);
    }
    for (auto& gm : m_Meshes) {
        if (gm.vao) glDeleteVertexArrays(1, &gm.vao);
        if (gm.vbo) glDeleteBuffers(1, &gm.vbo);
        if (gm.ibo) glDeleteBuffers(1, &gm.ibo);
    }
    for (auto& gt : m_Textures) {
        if (gt.texture) glDeleteTextures(1, &gt.texture);
        if (gt.framebuffer) glDeleteFramebuffers(1, &gt.framebuffer);
        if (gt.depth) glDeleteRenderbuffers(1, &gt.depth);
    }
    for (auto& p : m_Programs)
        if (p.id) glDeleteProgram(p.id);
    if (m_EmptyVao) glDeleteVertexArrays(1, &m_EmptyVao);
    if (m_FrameFence) glDeleteSync(m_FrameFence);
}

// Reached from the mesh's side through the release hook. A handle is honoured only when it is in
// range and the slot's owner is this very mesh, so one left over from another device frees nothing
// here.
void GlesDevice::ReleaseMesh(const Mesh* mesh, uint32_t handle) {
    ++g_Activity;
    if (handle == 0 || handle > m_Meshes.size()) return;
    GpuMesh& gm = m_Meshes[handle - 1];
    if (gm.ownerId != mesh->GetInstanceID()) return;  // a handle from an earlier device
    if (gm.vao) glDeleteVertexArrays(1, &gm.vao);
    if (gm.vbo) glDeleteBuffers(1, &gm.vbo);
    if (gm.ibo) glDeleteBuffers(1, &gm.ibo);
    // Deleting the bound vertex array unbinds it, and GL may hand out the same name again. A stale
    // cache would then skip a bind that is needed.
    if (m_Vao == gm.vao) m_Vao = 0;
    gm = GpuMesh{};
    m_FreeMeshes.push_back(handle);
}

// Follows the pattern of ReleaseMesh, with the framebuffer and depth buffer of a render texture
// freed along with the image.
void GlesDevice::ReleaseTexture(const Texture* texture, uint32_t handle) {
    ++g_Activity;
    if (handle == 0 || handle > m_Textures.size()) return;
    GpuTexture& gt = m_Textures[handle - 1];
    if (gt.ownerId != texture->GetInstanceID()) return;
    if (gt.texture) glDeleteTextures(1, &gt.texture);
    if (gt.framebuffer) glDeleteFramebuffers(1, &gt.framebuffer);
    if (gt.depth) glDeleteRenderbuffers(1, &gt.depth);
    // As with vertex arrays, a reused texture name must not look already bound.
    if (m_BoundTexture == gt.texture) m_BoundTexture = 0;
    gt = GpuTexture{};
    m_FreeTextures.push_back(handle);
}

void GlesDevice::BeginFrame(int width, int height) {
    ++g_Activity;
    ++m_Stats.frames;
    // The game's update since the last frame's end gave the driver its time to draw that frame.
    if (m_Pacing == FramePacing::FinishBeforeNext) WaitForLastFrame();
    m_FrameViews.clear();
    m_FrameWidth = width;
    m_FrameHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_BoundFramebuffer = 0;
    // Another context user may have changed any of these.
    m_Program = 0;
    // Forgets the cached state, so the first ApplyState of the frame sends blending, culling and
    // both depth settings again.
    m_Blend = m_Cull = m_DepthTest = m_DepthWrite = m_ScissorOn = -1;
    m_Vao = 0;
    m_BoundTexture = 0;
    glActiveTexture(GL_TEXTURE0);
    // Clears obey the scissor test and the depth mask, so both are opened before glClear.
    // Otherwise the last draw of the previous frame could limit what is wiped.
    glDisable(GL_SCISSOR_TEST);
    m_ScissorOn = 0;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlesDevice::Scissor(bool on, const ScissorRect& r) {
    // The switch and the rectangle are cached apart. Turning the test off keeps the rectangle, so
    // turning it on again with the same one sends no glScissor.
    if (int(on) != m_ScissorOn) {
        if (on)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        m_ScissorOn = int(on);
    }
    if (on && (r.x != m_ScissorRect.x || r.y != m_ScissorRect.y || r.width != m_ScissorRect.width ||
               r.height != m_ScissorRect.height)) {
        // GL rejects a negative size, so an inverted rectangle becomes an empty one that clips
        // everything.
        glScissor(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
        m_ScissorRect = r;
    }
}

void GlesDevice::BeginView(const ViewDesc& view) {
    ++g_Activity;
    ++m_Stats.views;
    m_FrameViews.push_back(view.label);
    m_View = view;
    // Makes the uniforms loaded in the programs out of date; each program takes the new ones at
    // its first draw in this view.
    ++m_ViewSerial;
    GLuint fb = 0;
    if (view.target) {
        if (GpuTexture* gt = RenderTarget(*view.target)) fb = gt->framebuffer;
    }
    // Compared only after RenderTarget has run, since creating the target binds framebuffers of
    // its own and then restores the cached one.
    if (fb != m_BoundFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        m_BoundFramebuffer = fb;
    }
    glViewport(view.x, view.y, view.width, view.height);
    // Clears touch the viewport only.
    Scissor(true, {view.x, view.y, view.width, view.height});
    GLbitfield mask = 0;
    // The sky covers the viewport, so clearing the colour under it would be wasted work.
    if (view.clearColor && !view.drawSky) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // A view with a sky clears depth even if it did not ask to.
    if (view.clearDepth || view.drawSky) {
        // glClear leaves the depth buffer untouched while depth writes are off, which is how a
        // transparent draw may have left them.
        if (m_DepthWrite != 1) {
            glDepthMask(GL_TRUE);
            m_DepthWrite = 1;
        }
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    if (view.drawSky) {
        // Without depth test or write the sky leaves the cleared depth as it is, so whatever is
        // drawn later covers it.
        ApplyState(BlendMode::Opaque, CullMode::Off, false, false);
        if (Program* sky = UseProgram(kSkyProgram)) {
            glUniformMatrix4fv(sky->invViewProj, 1, GL_FALSE, view.inverseViewProjection.data());
            SetColor(sky->skyTop, view.sky.top);
            SetColor(sky->skyHorizon, view.sky.horizon);
            SetColor(sky->skyGround, view.sky.ground);
            if (sky->skyOrtho >= 0) glUniform1f(sky->skyOrtho, view.orthographic ? 1.0f : 0.0f);
            // No vertex buffer is read: three vertices make one triangle. The cache is updated so
            // that the next Prepare binds its mesh again.
            glBindVertexArray(m_EmptyVao);
            m_Vao = m_EmptyVao;
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    Scissor(false, {});
}

// Returns the program bound and ready for uniforms. A failed build is remembered in the slot, so
// it is logged once and later draws of that kind return at once instead of compiling again.
Program* GlesDevice::UseProgram(int slot) {
    Program& p = m_Programs[size_t(slot)];
    if (p.id == 0) {
        if (p.failed) return nullptr;
        ++m_Stats.programsLinked;
        std::string error;
        const ProgramSource& src = SourceOf(slot);
        if (!Link(p, src.vertex, src.fragment, &error)) {
            p.failed = true;
            Debug::LogErrorFormat("The {} shader cannot be drawn with: {}", src.name, error);
            return nullptr;
        }
        m_Program = p.id;  // linking leaves it in use
    }
    if (m_Program != p.id) {
        glUseProgram(p.id);
        m_Program = p.id;
    }
    return &p;
}

// Sends only the settings that differ from the cached ones. Code that changes one of them directly
// has to update the cached value too, as BeginView does with the depth mask.
void GlesDevice::ApplyState(BlendMode blend, CullMode cull, bool depthTest, bool depthWrite) {
    if (int(blend) != m_Blend) {
        if (blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // The alpha factors differ from the colour factors. Transparent draws build up
            // coverage, so alpha 0.5 over 0.5 gives 0.75. Additive ones leave the target's alpha
            // alone and add their colour to what is behind times one minus their alpha: alpha 0
            // purely adds, alpha 1 replaces.
            if (blend == BlendMode::Transparent)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else  // premultiplied light plus an optional veil (alpha) over what is behind
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        }
        m_Blend = int(blend);
    }
    if (int(cull) != m_Cull) {
        if (cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        m_Cull = int(cull);
    }
    if (int(depthTest) != m_DepthTest) {
        if (depthTest) {
            glEnable(GL_DEPTH_TEST);
            // Equal depth passes, so a later draw of the same surface shows over the earlier one.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        m_DepthTest = int(depthTest);
    }
    if (int(depthWrite) != m_DepthWrite) {
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        m_DepthWrite = int(depthWrite);
    }
}

// Expects p to be the program in use, since uniforms go to that one. The serial limits the work to
// one load for each program and view, however many draws follow.
void GlesDevice::LoadViewUniforms(Program& p) {
    if (p.viewSerial == m_ViewSerial) return;
    p.viewSerial = m_ViewSerial;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, m_View.viewProjection.data());
    const ViewLighting& l = m_View.lighting;
    if (p.lightDir >= 0) glUniform3f(p.lightDir, l.toLight.x, l.toLight.y, l.toLight.z);
    SetColor(p.lightColor, l.lightColor);
    SetColor(p.ambientSky, l.ambientSky);
    SetColor(p.ambientGround, l.ambientGround);
    if (p.cameraPos >= 0)
        glUniform3f(p.cameraPos, m_View.cameraPosition.x, m_View.cameraPosition.y, m_View.cameraPosition.z);
}

// Packs the mesh into one vertex and one index buffer and leaves its vertex array bound. Positions
// set the vertex count.
void GlesDevice::UploadMesh(const Mesh& mesh, GpuMesh& gm) {
    ++m_Stats.meshUploads;
    const size_t n = size_t(mesh.vertexCount());
    const auto& pos = mesh.vertices();
    const auto& nor = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // An optional array counts only if it has one entry for each vertex. A missing or partial one
    // is replaced by zero normals, zero uvs or opaque white.
    const bool hasN = nor.size() == n, hasUV = uv.size() == n, hasC = col.size() == n;
    m_VertexScratch.resize(n);
    for (size_t i = 0; i < n; ++i) {
        VertexGpu& v = m_VertexScratch[i];
        v.position[0] = pos[i].x, v.position[1] = pos[i].y, v.position[2] = pos[i].z;
        if (hasN)
            v.normal[0] = nor[i].x, v.normal[1] = nor[i].y, v.normal[2] = nor[i].z;
        else
            v.normal[0] = v.normal[1] = v.normal[2] = 0;
        if (hasUV)
            v.uv[0] = uv[i].x, v.uv[1] = uv[i].y;
        else
            v.uv[0] = v.uv[1] = 0;
        if (hasC) {
            const Color32 c = col[i].ToColor32();
            v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
        } else {
            v.color[0] = v.color[1] = v.color[2] = v.color[3] = 255;
        }
    }
    m_IndexScratch.clear();
    gm.ranges.clear();
    // Sub-meshes lie one after another in a single index buffer: sizes of 6 and 12 give the ranges
    // (0, 6) and (6, 12). Empty ones keep a range too, so that ranges stays indexed by sub-mesh.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& idx = mesh.GetIndices(s);
        gm.ranges.emplace_back(uint32_t(m_IndexScratch.size()), uint32_t(idx.size()));
        m_IndexScratch.insert(m_IndexScratch.end(), idx.begin(), idx.end());
    }
    // The attribute layout and the index buffer binding are stored in the vertex array, so they
    // are set up once. The array buffer binding is not part of it, which is why the other branch
    // binds the vertex buffer again before writing.
    if (gm.vao == 0) {
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ibo);
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
        const GLsizei stride = sizeof(VertexGpu);
        glEnableVertexAttribArray(gles::kAttrPosition);
        glVertexAttribPointer(gles::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)offsetof(VertexGpu, position));
        glEnableVertexAttribArray(gles::kAttrNormal);
        glVertexAttribPointer(gles::kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)offsetof(VertexGpu, normal));
        glEnableVertexAttribArray(gles::kAttrUV);
        glVertexAttribPointer(gles::kAttrUV, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(VertexGpu, uv));
        glEnableVertexAttribArray(gles::kAttrColor);
        // Colour bytes are normalised, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(gles::kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              (void*)offsetof(VertexGpu, color));
    } else {
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    }
    m_Vao = gm.vao;
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const GLsizeiptr vbytes = GLsizeiptr(n * sizeof(VertexGpu));
    const GLsizeiptr ibytes = GLsizeiptr(m_IndexScratch.size() * sizeof(uint32_t));
    // Rebuilt meshes keep a buffer size with room to grow, and hand the driver fresh storage
    // each time (orphaning), so that an upload never waits for the draw of the last one.
    if (mesh.isDynamic()) {
        // A need of 1000 bytes reserves 1500, and later uploads up to that size keep the same
        // allocation size. The least is 256 bytes, and the size does not shrink again.
        if (vbytes > gm.vboBytes) gm.vboBytes = std::max<GLsizeiptr>(vbytes * 3 / 2, 256);
        if (ibytes > gm.iboBytes) gm.iboBytes = std::max<GLsizeiptr>(ibytes * 3 / 2, 256);
        glBufferData(GL_ARRAY_BUFFER, gm.vboBytes, nullptr, usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, gm.iboBytes, nullptr, usage);
        if (vbytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, m_VertexScratch.data());
        if (ibytes > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, m_IndexScratch.data());
    } else {
        // Static meshes get exactly the size they need.
        gm.vboBytes = vbytes;
        gm.iboBytes = ibytes;
        glBufferData(GL_ARRAY_BUFFER, vbytes, vbytes > 0 ? m_VertexScratch.data() : nullptr, usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, ibytes > 0 ? m_IndexScratch.data() : nullptr, usage);
    }
    // Recorded last; Prepare compares it to decide whether the buffers are still good.
    gm.version = mesh.changeVersion();
}

// Finds or makes the slot of a mesh, uploads it if its version has moved, and in either case
// leaves its vertex array bound for the draw that follows.
GpuMesh* GlesDevice::Prepare(const Mesh& mesh) {
    uint32_t h = mesh.gpuHandle();
    // A handle may be unset, come from another device or point to a slot given to another mesh
    // since. In each case a slot is taken afresh.
    if (h == 0 || h > m_Meshes.size() || m_Meshes[h - 1].ownerId != mesh.GetInstanceID()) {
        if (!m_FreeMeshes.empty()) {
            h = m_FreeMeshes.back();
            m_FreeMeshes.pop_back();
        } else {
            m_Meshes.emplace_back();
            h = uint32_t(m_Meshes.size());
        }
        // A recycled slot starts without GL names, so the test on vao below leads to a full
        // upload.
        m_Meshes[h - 1] = GpuMesh{};
        m_Meshes[h - 1].ownerId = mesh.GetInstanceID();
        mesh.SetGpuHandle(h);
    }
    GpuMesh& gm = m_Meshes[h - 1];
    if (gm.version != mesh.changeVersion() || gm.vao == 0) {
        UploadMesh(mesh, gm);
    } else if (m_Vao != gm.vao) {
        glBindVertexArray(gm.vao);
        m_Vao = gm.vao;
    }
    return &gm;
}

// Creates or resizes the target if need be and returns its record, or null when it has no
// framebuffer. The pointer holds only until the texture table grows.
GpuTexture* GlesDevice::RenderTarget(const RenderTexture& rt) {
    PrepareTexture(&rt);
    const uint32_t h = rt.gpuHandle();
    if (h == 0 || h > m_Textures.size()) return nullptr;
    GpuTexture& gt = m_Textures[h - 1];
    return gt.framebuffer ? &gt : nullptr;
}

// Returns the GL texture, bound to the active unit, with its pixels and sampling settings up to
// date. A null texture stands for plain white, so an untextured material keeps its own colour.
GLuint GlesDevice::PrepareTexture(const Texture* tex) {
    if (!tex) tex = Texture2D::whiteTexture();
    uint32_t h = tex->gpuHandle();
    if (h == 0 || h > m_Textures.size() || m_Textures[h - 1].ownerId != tex->GetInstanceID()) {
        if (!m_FreeTextures.empty()) {
            h = m_FreeTextures.back();
            m_FreeTextures.pop_back();
        } else {
            m_Textures.emplace_back();
            h = uint32_t(m_Textures.size());
        }
        m_Textures[h - 1] = GpuTexture{};
        m_Textures[h - 1].ownerId = tex->GetInstanceID();
        tex->SetGpuHandle(h);
    }
    GpuTexture& gt = m_Textures[h - 1];
    // Taken before the slot's size is updated below: a new size needs new storage, while the same
    // size lets the existing storage be overwritten.
    const bool sizeChanged = gt.width != tex->width() || gt.height != tex->height();
    if (gt.texture == 0) glGenTextures(1, &gt.texture);
    if (gt.texture != m_BoundTexture) {
        glBindTexture(GL_TEXTURE_2D, gt.texture);
        m_BoundTexture = gt.texture;
    }
    if (gt.version != tex->changeVersion()) {
        ++m_Stats.textureUploads;
        if (auto* t2 = dynamic_cast<const Texture2D*>(tex)) {
            // Single-channel images are stored as red, so a shader finds their alpha values in the
            // red channel.
            const bool alpha = t2->format() == TextureFormat::Alpha8;
            const GLenum internal = alpha ? GL_R8 : GL_RGBA8;
            const GLenum format = alpha ? GL_RED : GL_RGBA;
            const std::span<const uint8_t> pixels = t2->PixelsForUpload();
            const void* data = pixels.empty() ? nullptr : pixels.data();
            if (sizeChanged || gt.version == 0) {
                glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), t2->width(), t2->height(), 0, format,
                             GL_UNSIGNED_BYTE, data);
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t2->width(), t2->height(), format, GL_UNSIGNED_BYTE,
                                data);
            }
        } else if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) {
            // Reserves storage only; the contents are undefined until something is drawn or
            // cleared.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width(), rt->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            // The framebuffer and depth names survive a resize, while their storage and
            // attachments are set again each time.
            if (!gt.framebuffer) glGenFramebuffers(1, &gt.framebuffer);
            if (!gt.depth) glGenRenderbuffers(1, &gt.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, gt.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width(), rt->height());
            glBindFramebuffer(GL_FRAMEBUFFER, gt.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gt.texture, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gt.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Debug::LogErrorFormat("Render texture '{}' ({} x {}) cannot be drawn into", rt->name(),
                                      rt->width(), rt->height());
            }
            // Puts back the framebuffer the cache believes is bound, so preparing a target in the
            // middle of a view does not redirect the draws that follow.
            glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
        }
        gt.width = tex->width();
        gt.height = tex->height();
        gt.version = tex->changeVersion();
        // No real mode has this value, so the sampling settings below are sent after each upload.
        // A new GL texture expects mipmaps by default and would be incomplete without them, as
        // none are made here.
        gt.filter = FilterMode(-1);
    }
    if (gt.filter != tex->filterMode || gt.wrap != tex->wrapMode) {
        // Trilinear ends up as plain linear filtering, since there is only one level.
        const GLint filter = tex->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gt.filter = tex->filterMode;
        gt.wrap = tex->wrapMode;
    }
    return gt.texture;
}

// Draws one sub-mesh: program first, then state, view uniforms, texture and mesh, and last the
// uniforms of this draw. The program has to come before any uniform. A call without a mesh or
// material, or with a missing or empty sub-mesh, is skipped and not counted.
void GlesDevice::Draw(const DrawCall& call) {
    ++g_Activity;
    if (!call.mesh || !call.material) return;
    const Mesh& mesh = *call.mesh;
    if (call.submesh < 0 || call.submesh >= mesh.subMeshCount() || mesh.GetIndices(call.submesh).empty())
        return;
    ++m_Stats.draws;
    const Material& mat = *call.material;
    const Shader& shader = *mat.shader();
    Program* program = UseProgram(ProgramFor(shader.kind));
    if (!program) return;
    Program& p = *program;
    // GL writes no depth while the test is off, so the mask follows the test.
    ApplyState(shader.blend, shader.cull, call.depthTest, shader.depthWrite && call.depthTest);
    Scissor(call.scissor, call.scissorRect);
    LoadViewUniforms(p);
    // The call's own texture wins over the material's; if both are null, PrepareTexture falls back
    // to white.
    const Texture* tex = call.texture ? call.texture : mat.mainTexture();
    PrepareTexture(tex);
    GpuMesh* gm = Prepare(mesh);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, call.model.data());
    // Programs without a normal matrix skip the cofactor work.
    if (p.normalMatrix >= 0) {
        float nm[9];
        NormalMatrix(call.model, nm);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
    }
    const Vector4 st = mat.mainTextureST();
    if (p.mainTexST >= 0) glUniform4f(p.mainTexST, st.x, st.y, st.z, st.w);
    // The tint multiplies the material's colour, so one material can serve draws of different
    // colours.
    SetColor(p.color, mat.color() * call.tint);
    // Of the kinds the unlit program draws, particles and UI show no emission (text's is its
    // outline colour).
    const bool emits = shader.kind != ShaderKind::Particle && shader.kind != ShaderKind::UI;
    SetColor(p.emission, emits ? mat.secondaryColor() : Color::black);
    const Vector4 params = mat.shaderParams();
    if (p.params >= 0) glUniform4f(p.params, params.x, params.y, params.z, params.w);
    if (p.additive >= 0) glUniform1f(p.additive, shader.blend == BlendMode::Additive ? 1.0f : 0.0f);
    if (p.glyphs >= 0) glUniform1f(p.glyphs, shader.kind == ShaderKind::Text ? 1.0f : 0.0f);
    const auto& range = gm->ranges[size_t(call.submesh)];
    // GL wants the start as a byte offset into the index buffer: a first index of 6 becomes 24.
    glDrawElements(GL_TRIANGLES, GLsizei(range.second), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(uintptr_t(range.first) * sizeof(uint32_t)));
}

// The caller has to choose the program, blend state and viewport beforehand; only the framebuffer,
// texture and vertex array are handled here. The two arguments must belong to different targets,
// since reading a texture while drawing into it is undefined.
void GlesDevice::FullscreenPass(GLuint intoFb, GLuint fromTex) {
    if (intoFb != m_BoundFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, intoFb);
        m_BoundFramebuffer = intoFb;
    }
    if (fromTex != m_BoundTexture) {
        glBindTexture(GL_TEXTURE_2D, fromTex);
        m_BoundTexture = fromTex;
    }
    if (m_Vao != m_EmptyVao) {
        glBindVertexArray(m_EmptyVao);
        m_Vao = m_EmptyVao;
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Blurs in two directions, across into the scratch target and down back into the original, so the
// result ends where it began whatever the number of passes. At least one pass is made.
void GlesDevice::BlurGlow(RenderTexture& target, float spread, int passes) {
    ++g_Activity;
    const int w = target.width(), h = target.height();
    if (!m_GlowScratch) {
        m_GlowScratch = std::make_unique<RenderTexture>(w, h);
        m_GlowScratch->SetName("GlowScratch");
    } else if (m_GlowScratch->width() != w || m_GlowScratch->height() != h) {
        // SetSize raises the texture's version, so RenderTarget below allocates the new storage.
        m_GlowScratch->SetSize(w, h);
    }
    // Ids, not the records: preparing one target may grow the table the other lives in.
    GLuint srcFb = 0, srcTex = 0, tmpFb = 0, tmpTex = 0;
    if (GpuTexture* t = RenderTarget(target)) srcFb = t->framebuffer, srcTex = t->texture;
    if (GpuTexture* t = RenderTarget(*m_GlowScratch)) tmpFb = t->framebuffer, tmpTex = t->texture;
    if (!srcFb || !tmpFb) return;
    Program* blur = UseProgram(kBlurProgram);
    if (!blur) return;
    ++m_Stats.glowPasses;
    ApplyState(BlendMode::Opaque, CullMode::Off, false, false);
    Scissor(false, {});
    glViewport(0, 0, w, h);
    for (int i = 0; i < std::max(passes, 1); ++i) {
        // Each round reaches further, so a few rounds make a wide, smooth halo.
        const float s = spread * float(i + 1);
        // The step is in texture coordinates. With a spread of 2, three passes step 2, 4 and 6
        // texels, each divided by the width or height.
        glUniform2f(blur->blurStep, s / float(w), 0);
        FullscreenPass(tmpFb, srcTex);
        glUniform2f(blur->blurStep, 0, s / float(h));
        FullscreenPass(srcFb, tmpTex);
    }
}

// Draws the glow image over a rectangle of a render texture, or of the window's framebuffer when
// no target is given.
void GlesDevice::AddGlow(const GlowDesc& d) {
    ++g_Activity;
    if (!d.source || d.width <= 0 || d.height <= 0) return;
    GLuint srcTex = 0, targetFb = 0;
    if (d.target) {
        GpuTexture* t = RenderTarget(*d.target);
        if (!t) return;
        targetFb = t->framebuffer;
    }
    // The source is looked up rather than prepared: it has to have been drawn into already on this
    // device, and one that was never uploaded holds no image to add.
    const uint32_t h = d.source->gpuHandle();
    if (h == 0 || h > m_Textures.size() || m_Textures[h - 1].ownerId != d.source->GetInstanceID()) return;
    srcTex = m_Textures[h - 1].texture;
    Program* add = UseProgram(kGlowAddProgram);
    if (!add) return;
    // Blends with what the target already shows instead of replacing it.
    ApplyState(BlendMode::Additive, CullMode::Off, false, false);
    Scissor(false, {});
    glUniform2f(add->glow, d.intensity, d.veil);
    glViewport(d.x, d.y, d.width, d.height);
    FullscreenPass(targetFb, srcTex);
}

// Leaves the window's framebuffer bound with the scissor test off, then places a fence behind the
// frame's commands for a later wait.
void GlesDevice::EndFrame() {
    ++g_Activity;
    Scissor(false, {});
    if (m_BoundFramebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_BoundFramebuffer = 0;
    }
    // One queued: at most one frame in flight behind the one just recorded. Then mark this one
    // (the flush hands it to the GPU now rather than at the next swap).
    if (m_Pacing == FramePacing::OneQueued) WaitForLastFrame();
    m_FrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

// Does nothing if no fence is set, as before the first frame. The wait ends after one second (the
// limit is in nanoseconds) and the fence is dropped whatever the outcome, so a stalled driver
// slows the program but cannot block it for good.
void GlesDevice::WaitForLastFrame() {
    if (!m_FrameFence) return;
    glClientWaitSync(m_FrameFence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
    glDeleteSync(m_FrameFence);
    m_FrameFence = nullptr;
}

// Copies the window's framebuffer, at the size given to BeginFrame, into RGBA rows from the top
// down. Before a frame with a positive size has begun, it returns false and leaves the outputs
// alone.
bool GlesDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    ++g_Activity;
    if (m_FrameWidth <= 0 || m_FrameHeight <= 0) return false;
    width = m_FrameWidth;
    height = m_FrameHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_BoundFramebuffer = 0;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottomUp.size());
    const size_t row = size_t(width) * 4;
    // GL delivers the bottom row first: with a height of 3, output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    // The screen shows no transparency; a clear colour's alpha must not make the picture see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace

// A GL context has to be current already. If Init fails, the device is destroyed again and null is
// returned with the reason in error.
std::unique_ptr<RenderDevice> CreateGlesDevice(std::string* error, FramePacing pacing) {
    auto device = std::make_unique<GlesDevice>(pacing);
    if (!device->Init(error)) return nullptr;
    return device;
}

// Comparing two readings shows whether the device was called in between.
uint64_t GlesDeviceActivity() {
    return g_Activity;
}

}  // namespace engine
