#pragma once
// Bursts and streams of camera-facing particles: enough for hit sparks, cuts and blood. The
// module fields follow the usual engine's names (main, emission, shape, colour and size over
// lifetime). Simulation runs on scaled time after LateUpdate, headless too, so that a system
// with a stop action of Destroy removes its object on time in tests.
#include <cstdint>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A constant, or a random value between two constants (a number or [min, max] in files).
struct MinMax {
    float min = 0;
    float max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    void VisitFields(FieldVisitor& v);
};

// Colour keys over the particle's life (0..1), linearly blended.
struct ColorKey {
    float time = 0;
    Color color = Color::white;
    void VisitFields(FieldVisitor& v);
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleShape { Sphere = 0, Hemisphere = 1, Cone = 2, Circle = 3, Box = 4, Point = 5 };
enum class ParticleRenderMode { Billboard = 0, Stretch = 1 };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
    LS_COMPONENT(ParticleSystem, Renderer)
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color = Color::white;
    };

    // Main.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    MinMax startDelay{0};
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{0.2f};
    Color startColor = Color::white;
    Color startColor2 = Color::white;  // each particle takes a random blend of the two
    float gravityModifier = 0;
    float drag = 0;  // velocity lost per second, as a fraction
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    int maxParticles = 500;
    ParticleStopAction stopAction = ParticleStopAction::None;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.1f;
    float angle = 25.0f;  // cone
    Vector3 boxSize{1, 1, 1};
    // Over lifetime.
    std::vector<ColorKey> colorOverLifetime;  // empty: no change
    AnimationCurve sizeOverLifetime;          // empty: no change
    // Rendering.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f;     // stretched particles: length per size
    float velocityScale = 0.05f;  // stretched particles: extra length per unit of speed
    uint32_t randomSeed = 0;      // 0: derived from the instance

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by `seconds` (also while paused); used by the render system each frame.
    void Simulate(float seconds);

    bool isPlaying() const { return m_Playing && !m_Paused; }
    bool isPaused() const { return m_Paused; }
    bool isStopped() const { return !m_Playing && m_Particles.empty(); }
    bool isEmitting() const { return m_Playing && !m_StopEmitting; }
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return int(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    float time() const { return m_Time; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;
    bool ComputeWorldBounds(Bounds& out) const override;
    void Collect(RenderContext& ctx) override;

private:
    void SpawnOne();
    float Random01();
    float Sample(const MinMax& m) { return m.min + (m.max - m.min) * Random01(); }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    void ForChildren(void (*fn)(ParticleSystem&, void*), void* arg);

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_StopEmitting = false;
    float m_Time = 0;  // since Play, delay included
    float m_EmitAccumulator = 0;
    std::vector<int> m_BurstCyclesDone;
    uint32_t m_Rng = 0;
    int m_SimRegistryIndex = -1;
    friend void SimulateParticleSystems();
};

// Advances every enabled particle system by this frame's delta time (scaled or not, as each
// asks) and carries out stop actions.
void SimulateParticleSystems();

}  // namespace engine
