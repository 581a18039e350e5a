/*
 * Simulates particles on the CPU and draws each as a quad. SimulateParticleSystems walks the
 * registry that OnEnable fills and runs Simulate on the active systems, which ages and moves
 * particles and then emits new ones through Emit and SpawnOne. Collect turns the living particles
 * into one mesh. Play, Stop and Pause mostly set flags and counters that Simulate reads on its
 * next step. Positions are stored in local or world space depending on simulationSpace, so code
 * that reads them has to convert.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

// Has to stand before the first Field call on a MinMax, since a specialization must be declared
// before it is used. Write turns equal ends back into a single number, so 2 stays 2 and [1, 3]
// stays a list.
template <>
struct FieldCodec<MinMax> {
    static bool Read(const nlohmann::json& j, MinMax& v, SerializeContext&, std::string& err) {
        if (j.is_number()) {
            v = MinMax(j.get<float>());
            return true;
        }
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            v = MinMax(j[0].get<float>(), j[1].get<float>());
            return true;
        }
        return err = "expected a number or [min, max]", false;
    }
    static nlohmann::json Write(const MinMax& v, SerializeContext&) {
        if (v.min == v.max) return v.min;
        return {v.min, v.max};
    }
};

void ParticleBurst::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycles", cycles);
    v.Field("interval", interval);
}

void ColorKey::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("color", color);
}

namespace {
// Non-owning list of the enabled systems. A function-local static is created on first use,
// whatever order other globals are set up in.
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
}  // namespace

float ParticleSystem::Random01() {
    // Zero means not seeded yet. Xorshift maps 0 to 0, so a zero state would yield nothing but
    // zeros.
    if (m_Rng == 0) m_Rng = randomSeed ? randomSeed : uint32_t(GetInstanceID()) * 2654435761u + 1u;
    // xorshift32: cheap, and each system draws from its own sequence, so effects never disturb
    // the game's random numbers.
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return float(m_Rng >> 8) / float(1u << 24);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture; extra data travels
// through `arg`.
void ParticleSystem::ForChildren(void (*fn)(ParticleSystem&, void*), void* arg) {
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all) fn(*p, arg);
}

// A paused system resumes where it stood, and one that is emitting is left alone. Otherwise the
// clock, the emission remainder and the burst counters start over, while living particles stay.
void ParticleSystem::Play(bool withChildren) {
    auto play = [](ParticleSystem& p, void*) {
        if (p.m_Paused) {
            p.m_Paused = false;
            return;
        }
        if (p.m_Playing && !p.m_StopEmitting) return;
        p.m_Playing = true;
        p.m_StopEmitting = false;
        p.m_Time = 0;
        p.m_EmitAccumulator = 0;
        p.m_BurstCyclesDone.assign(p.bursts.size(), 0);
    };
    if (withChildren)
        ForChildren(play, nullptr);
    else
        play(*this, nullptr);
}

// Particles in flight live on unless the behavior asks to clear them, because Simulate ages and
// moves them even when the system is not playing.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    auto stop = [](ParticleSystem& p, void* arg) {
        p.m_StopEmitting = true;
        p.m_Playing = false;
        p.m_Paused = false;
        if (*static_cast<ParticleStopBehavior*>(arg) == ParticleStopBehavior::StopEmittingAndClear)
            p.m_Particles.clear();
    };
    if (withChildren)
        ForChildren(stop, &behavior);
    else
        stop(*this, &behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem& p, void*) {
        if (p.m_Playing) p.m_Paused = true;
    };
    if (withChildren)
        ForChildren(pause, nullptr);
    else
        pause(*this, nullptr);
}

void ParticleSystem::Clear(bool withChildren) {
    auto clear = [](ParticleSystem& p, void*) { p.m_Particles.clear(); };
    if (withChildren)
        ForChildren(clear, nullptr);
    else
        clear(*this, nullptr);
}

// Works on a stopped system too. A count of 0 or less does nothing, and particles beyond
// maxParticles are silently dropped.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    if (int(m_Particles.size()) >= std::max(maxParticles, 0)) return;
    Particle p;
    Vector3 dir = Vector3::up;
    Vector3 offset = Vector3::zero;
    auto randomUnit = [&] {
        // Uniform on the sphere.
        const float z = Random01() * 2 - 1;
        const float a = Random01() * 2 * Mathf::PI;
        // Radius of the sphere's slice at height z. Equal steps in z cover equal areas of a
        // sphere, so an even z gives even directions.
        const float r = Mathf::Sqrt(std::max(0.0f, 1 - z * z));
        return Vector3{r * Mathf::Cos(a), r * Mathf::Sin(a), z};
    };
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = randomUnit();
            if (shape == ParticleShape::Hemisphere && dir.z < 0) dir.z = -dir.z;  // towards local +Z
            // Volume grows with the cube of the radius, so the cube root spreads particles evenly:
            // a draw of 0.125 lands at half the radius, which encloses one eighth of the volume.
            offset = dir * (radius * Mathf::Pow(Random01(), 1.0f / 3.0f));
            break;
        }
        case ParticleShape::Cone: {
            const float a = Random01() * 2 * Mathf::PI;
            // The tangent runs off to infinity at 90 degrees, hence the clamp. At 45 degrees the
            // spread stays below 1, which tilts the direction by less than 45 degrees from +Z.
            const float spread =
                Mathf::Tan(Mathf::Clamp(angle, 0.0f, 89.0f) * Mathf::Deg2Rad) * Mathf::Sqrt(Random01());
            dir = Vector3{Mathf::Cos(a) * spread, Mathf::Sin(a) * spread, 1}.normalized();
            // The square root fills the disc evenly; a draw of 0.25 lands at half the radius. The
            // angle is shared with the direction, so particles fan outwards instead of crossing
            // the axis.
            const float rr = radius * Mathf::Sqrt(Random01());
            offset = {Mathf::Cos(a) * rr, Mathf::Sin(a) * rr, 0};
            break;
        }
        case ParticleShape::Circle: {
            const float a = Random01() * 2 * Mathf::PI;
            dir = {Mathf::Cos(a), Mathf::Sin(a), 0};
            offset = dir * (radius * Mathf::Sqrt(Random01()));
            break;
        }
        case ParticleShape::Box:
            offset = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                      (Random01() - 0.5f) * boxSize.z};
            dir = Vector3::forward;
            break;
        case ParticleShape::Point:
            dir = randomUnit();
            break;
    }
    const float speed = Sample(startSpeed);
    // ColorAt and SizeAt divide by the lifetime, so it must not be zero.
    p.lifetime = std::max(Sample(startLifetime), 1e-3f);
    p.size = Sample(startSize);
    p.color = Color::Lerp(startColor, startColor2, Random01());
    // World particles are placed once at birth and stay behind when the object moves. Local ones
    // are converted when drawn and follow it.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(offset);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    m_Particles.push_back(p);
}

// Existing particles move first and new ones are emitted last, so a newborn is not aged in the
// step that made it.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    dt *= simulationSpeed;
    // Age and move what exists.
    const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
    // Local velocities need gravity in the object's own axes, or the particles of a tilted object
    // would fall sideways.
    const Vector3 localGravity = simulationSpace == ParticleSimulationSpace::Local
                                     ? transform()->InverseTransformDirection(gravity)
                                     : gravity;
    // Share of the velocity that is kept: drag 4 over 0.1 s keeps 0.6. Without the floor at 0,
    // drag 20 would give -1 and reverse the motion.
    const float keep = drag > 0 ? Mathf::Max(0.0f, 1.0f - drag * dt) : 1.0f;
    size_t alive = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + localGravity * dt) * keep;
        p.position += p.velocity * dt;
        // Packs the survivors to the front in place. `alive` never passes i, so no unread particle
        // is overwritten.
        m_Particles[alive++] = p;
    }
    m_Particles.resize(alive);

    if (!m_Playing || m_Paused || m_StopEmitting) return;
    const float before = m_Time;
    m_Time += dt;
    const float delay = std::max(startDelay.min, 0.0f);
    // With a delay of 2 and a step from 1.9 to 2.1, t0 is -0.1 and t1 is 0.1; continuous emission
    // then covers just the 0.1 s after zero.
    const float t0 = before - delay, t1 = m_Time - delay;  // this step, on the emission clock
    if (t1 < 0) return;
    // Bursts whose time (and repeat cycles) fall in this step.
    const float period = std::max(duration, 1e-3f);
    // Keeps one counter per burst when the list has changed size since Play, so the indexing below
    // stays in range.
    if (m_BurstCyclesDone.size() != bursts.size()) m_BurstCyclesDone.assign(bursts.size(), 0);
    for (size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        // Looping systems repeat their bursts every duration.
        while (true) {
            const int cyclesPerLoop = std::max(burst.cycles, 1);
            const int k = m_BurstCyclesDone[b];
            const int loopIndex = k / cyclesPerLoop;
            if (!loop && loopIndex > 0) break;
            // k counts the cycles fired since Play. With duration 5, time 1, 3 cycles and interval
            // 0.5, k = 4 is the second cycle of the second loop, due at 5 + 1 + 0.5 = 6.5.
            const float at =
                float(loopIndex) * period + burst.time + float(k % cyclesPerLoop) * burst.interval;
            // The only way out for a looping system. It is reached because period is at least
            // 1e-3, so `at` grows from loop to loop.
            if (at > t1) break;
            Emit(burst.count);  // each cycle once, however long the step
            ++m_BurstCyclesDone[b];
        }
    }
    // Continuous emission.
    const float emitEnd = loop ? t1 : std::min(t1, period);
    const float emitStart = std::max(t0, 0.0f);
    if (rateOverTime > 0 && emitEnd > emitStart) {
        // The fraction is carried over, or low rates would never emit. At rate 25 a step of 0.1 s
        // adds 2.5: two particles now, and three in the next step.
        m_EmitAccumulator += (emitEnd - emitStart) * rateOverTime;
        const int n = int(m_EmitAccumulator);
        m_EmitAccumulator -= float(n);
        Emit(n);
    }
    if (!loop && t1 >= period) {
        m_Playing = false;  // the remaining particles live out their lives
        m_StopEmitting = true;
    }
}

// Needs the keys sorted by rising time. With keys at 0, 0.5 and 1, t = 0.75 lies halfway between
// the last two. The result tints the colour drawn at birth rather than replacing it.
Color ParticleSystem::ColorAt(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.color;
    const float t = p.age / p.lifetime;
    const auto& keys = colorOverLifetime;
    Color c = keys.front().color;
    if (t >= keys.back().time) {
        c = keys.back().color;
    } else {
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                // Keys with equal times have no span; the later colour is taken instead of
                // dividing by zero.
                const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                c = Color::Lerp(keys[i - 1].color, keys[i].color, f);
                break;
            }
        }
    }
    return p.color * c;
}

// The curve is a factor on the size drawn at birth, read at the share of life used up.
float ParticleSystem::SizeAt(const Particle& p) const {
    if (sizeOverLifetime.keys.empty()) return p.size;
    return p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // A negative index means not registered, which keeps a system from being listed twice. Removal
    // searches by pointer, since erasing shifts later entries and leaves their stored indices
    // stale.
    if (m_SimRegistryIndex < 0) {
        m_SimRegistryIndex = int(Systems().size());
        Systems().push_back(this);
    }
    // Effect templates play when they appear and again when re-activated.
    if (playOnAwake) {
        // Play would merely resume a paused system and ignore a running one, so both flags are
        // cleared to force a full restart.
        m_Playing = false;
        m_Paused = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    m_SimRegistryIndex = -1;
}

// Makes sure no pointer to this object stays in the list; if OnDisable has already removed it, the
// erase does nothing.
void ParticleSystem::OnDestroy() {
    Renderer::OnDestroy();
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    m_SimRegistryIndex = -1;
}

void SimulateParticleSystems() {
    // Copy: a stop action may disable or destroy systems while we walk.
    std::vector<Ref<ParticleSystem>> systems(Systems().begin(), Systems().end());
    for (auto& ref : systems) {
        ParticleSystem* p = ref.get();
        // A stop action earlier in this walk may have destroyed or disabled this system.
        if (!p || !p->isActiveAndEnabled()) continue;
        const bool wasAlive = p->IsAlive();
        p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        // Comparing before and after makes the stop action fire in the step where the system dies,
        // not in every step after it.
        if (wasAlive && !p->IsAlive() && !p->m_Paused) {
            if (p->stopAction == ParticleStopAction::Destroy)
                Object::Destroy(p->gameObject());
            else if (p->stopAction == ParticleStopAction::Disable)
                p->gameObject()->SetActive(false);
        }
    }
}

// Covers settings only; living particles, the clock and the burst counters are left out. The
// strings are the field names in the data, so renaming one changes the format.
void ParticleSystem::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startDelay", startDelay);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("startColor2", startColor2);
    v.Field("gravityModifier", gravityModifier);
    v.Field("drag", drag);
    v.Field("simulationSpace", simulationSpace);
    v.Field("maxParticles", maxParticles);
    v.Field("stopAction", stopAction);
    v.Field("simulationSpeed", simulationSpeed);
    v.Field("useUnscaledTime", useUnscaledTime);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("boxSize", boxSize);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("renderMode", renderMode);
    v.Field("lengthScale", lengthScale);
    v.Field("velocityScale", velocityScale);
    v.Field("randomSeed", randomSeed);
}

bool ParticleSystem::ComputeWorldBounds(Bounds& out) const {
    if (m_Particles.empty()) return false;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 lo = Vector3::positiveInfinity, hi = Vector3::negativeInfinity;
    float biggest = 0;
    for (const Particle& p : m_Particles) {
        const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        biggest = std::max(biggest, p.size);
    }
    // The box so far holds just the centres, and the quads reach beyond them.
    const float pad =
        biggest * std::max(1.0f, renderMode == ParticleRenderMode::Stretch ? lengthScale : 1.0f);
    out = Bounds::FromMinMax(lo - Vector3::one * pad, hi + Vector3::one * pad);
    return true;
}

void ParticleSystem::Collect(RenderContext& ctx) {
    if (m_Particles.empty()) return;
    Mesh* mesh = ctx.AcquireMesh();
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Particles of a scaled object grow with it (an effect placed at twice the size).
    const float scale = Mathf::Abs(transform()->lossyScale().x);
    struct Scratch {
        std::vector<Vector3> verts;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<uint32_t> tris;
    };
    // Kept between calls to reuse its memory. Systems drawn on the same thread share it, so it is
    // cleared before filling.
    thread_local Scratch scratch;
    auto& verts = scratch.verts;
    auto& uvs = scratch.uvs;
    auto& colors = scratch.colors;
    auto& tris = scratch.tris;
    verts.clear();
    uvs.clear();
    colors.clear();
    tris.clear();
    const Vector3 right = ctx.cameraRight, up = ctx.cameraUp;
    Vector3 center = Vector3::zero;
    for (const Particle& p : m_Particles) {
        const Vector3 pos = local ? m.MultiplyPoint3x4(p.position) : p.position;
        const float half = SizeAt(p) * 0.5f * scale;
        const Color c = ColorAt(p);
        Vector3 ax = right * half, ay = up * half;
        if (renderMode == ParticleRenderMode::Stretch) {
            Vector3 vel = local ? m.MultiplyVector(p.velocity) : p.velocity;
            // Along the velocity as seen on screen, across it facing the camera.
            Vector3 toCam = (ctx.cameraPosition - pos).normalized();
            Vector3 along = Vector3::ProjectOnPlane(vel, toCam);
            const float speed = along.magnitude();
            // A particle at rest, or moving straight along the line of sight, has no direction on
            // screen and keeps the plain camera axes.
            if (speed > 1e-4f) {
                along = along / speed;
                // This is half the quad's length: half 0.1, lengthScale 2, speed 5 and
                // velocityScale 0.02 give 0.2 + 0.1 = 0.3, a quad 0.6 long.
                const float length = half * lengthScale + speed * velocityScale;
                ax = Vector3::Cross(toCam, along).normalized() * half;
                ay = along * length;
            }
        }
        // Four vertices per particle, so the second has base 4 and the triangles 4, 5, 6 and 4, 6,
        // 7.
        const uint32_t base = uint32_t(verts.size());
        verts.insert(verts.end(), {pos - ax - ay, pos - ax + ay, pos + ax + ay, pos + ax - ay});
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), {c, c, c, c});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        center += pos;
    }
    // The early return for an empty system keeps this from dividing by zero.
    center = center / float(m_Particles.size());
    mesh->SetVertices(verts);
    mesh->SetUVs(0, uvs);
    mesh->SetColors(colors);
    mesh->SetTriangles(std::span<const uint32_t>(tris), 0, true);
    // Made on the first call that gets here and shared by all systems afterwards.
    static Material* fallback = [] {
        auto* mat = new Material(Shader::Find("Particles/Additive"));
        mat->SetName("Default-Particle");
        return mat;
    }();
    // The vertices are already in world space, hence the identity matrix.
    ctx.Add(mesh, 0, sharedMaterial() ? sharedMaterial() : fallback, Matrix4x4::identity, center,
            sortingOrder());
}

}  // namespace engine
