// Bursts, rates, lifetimes and stop actions on the game clock, headless.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTestUtil.h"

namespace engine::test {
namespace {

// Builds an effect whose single burst fires at time 0 and which plays as soon as it is shown.
// Nothing spawns before the next Step, so a test can still change speed, size or looping on the
// returned pointer first. The scene object owns the system, and the pointer dies with it.
ParticleSystem* MakeBurst(int count, float lifetime) {
    GameObject* go = GameObject::Create("Burst");
    // Configured before it plays: objects made inactive, filled, then shown, as templates are.
    go->SetActive(false);
    ParticleSystem* p = go->AddComponent<ParticleSystem>();
    p->bursts = {ParticleBurst{0, count, 1, 0.01f}};
    p->startLifetime = lifetime;
    p->duration = 0.5f;
    // A fixed seed makes two runs spawn identical particles, which the same-seed test compares
    // position by position.
    p->randomSeed = 7;
    go->SetActive(true);
    return p;
}

TEST(ParticleSystemTest, BurstSpawnsOnceAndTheSystemEndsWhenTheLastParticleDies) {
    Harness h(HeadlessRender());
    ParticleSystem* p = MakeBurst(25, 1.0f);
    EXPECT_TRUE(p->isPlaying());
    h.Step();
    EXPECT_EQ(p->particleCount(), 25);
    // The 0.5 s duration is now over, so emission has ended, while particles with a 1 s lifetime
    // are still alive.
    h.StepSeconds(0.5);
    EXPECT_EQ(p->particleCount(), 25) << "a one-shot burst does not repeat";
    EXPECT_FALSE(p->isEmitting());
    // About 1.1 s have passed in all, beyond the 1 s lifetime. The system counts as playing until
    // its last particle is gone.
    h.StepSeconds(0.6);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
}

TEST(ParticleSystemTest, StopActionDestroyRemovesTheEffectObjectOnTime) {
    Harness h(HeadlessRender());
    // The 0.3 s lifetime is shorter than the 0.5 s duration: at 0.45 s the particles are dead but
    // the object must stay, and at 0.65 s both have run out.
    ParticleSystem* p = MakeBurst(5, 0.3f);
    p->stopAction = ParticleStopAction::Destroy;
    // The Ref turns false once the object is destroyed; p itself must not be used after that.
    Ref<GameObject> go = p->gameObject();
    h.StepSeconds(0.45);
    EXPECT_TRUE(go) << "still alive while the duration runs";
    h.StepSeconds(0.2);
    EXPECT_FALSE(go);
}

TEST(ParticleSystemTest, TimeScaleSlowsParticlesUnlessTheyRunOnUnscaledTime) {
    struct Case {
        bool unscaled;
        int aliveAfterHalfASecond;
    };
    // Half a second at scale 0.2 is 0.1 s of game time, short of the 0.3 s lifetime, so all 10
    // live. On unscaled time the full 0.5 s passes and none do.
    for (const Case c : {Case{false, 10}, Case{true, 0}}) {
        Harness h(HeadlessRender());
        ParticleSystem* p = MakeBurst(10, 0.3f);
        p->useUnscaledTime = c.unscaled;
        Time::SetTimeScale(0.2f);
        h.StepSeconds(0.5);
        EXPECT_EQ(p->particleCount(), c.aliveAfterHalfASecond) << (c.unscaled ? "unscaled" : "scaled");
        // The time scale is static state, so it is put back before the next case or test.
        Time::SetTimeScale(1.0f);
    }
}

TEST(ParticleSystemTest, RateEmitsOverTimeUpToTheCapAndLoopingRepeatsBursts) {
    Harness h(HeadlessRender());
    // A 10 s lifetime outlasts the 4 s run, so no particle dies and the count equals what was
    // emitted.
    ParticleSystem* p = MakeBurst(3, 10.0f);
    p->loop = true;
    p->duration = 1.0f;
    p->rateOverTime = 20;
    h.StepSeconds(2.0);
    // Two seconds of 20 a second, plus the bursts at 0 s and 1 s.
    EXPECT_NEAR(p->particleCount(), 40 + 6, 2);
    // Without the cap, two more seconds would bring the count to about 92.
    p->maxParticles = 50;
    h.StepSeconds(2.0);
    EXPECT_EQ(p->particleCount(), 50);
}

TEST(ParticleSystemTest, StopClearPlayAndReactivation) {
    Harness h(HeadlessRender());
    ParticleSystem* p = MakeBurst(8, 5.0f);
    h.Step();
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 8) << "stopping lets the particles live on";
    p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    h.Step();
    EXPECT_EQ(p->particleCount(), 8);
    // Effect templates play again when their object is shown again.
    p->gameObject()->SetActive(false);
    // Clearing while hidden makes sure the 8 counted below are newly spawned, not survivors.
    p->Clear();
    p->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(p->particleCount(), 8);
}

TEST(ParticleSystemTest, PlayReachesChildSystemsAndGravityPullsDown) {
    Harness h(HeadlessRender());
    ParticleSystem* parent = MakeBurst(4, 5.0f);
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    ParticleSystem* c = child->AddComponent<ParticleSystem>();
    c->playOnAwake = false;
    c->bursts = {ParticleBurst{0, 6, 1, 0.01f}};
    c->startSpeed = 0;
    c->gravityModifier = 1;
    c->startLifetime = 5;
    // Stops and empties the parent, so that the Play below starts afresh and has to start the
    // child too.
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    parent->Play();
    h.StepSeconds(1.0);
    EXPECT_EQ(c->particleCount(), 6);
    // With no start speed only gravity moves them: about 4.9 units down in one second, so -3
    // leaves ample slack.
    for (const auto& q : c->particles()) EXPECT_LT(q.position.y, -3.0f) << "about g/2 after a second";
}

TEST(ParticleSystemTest, SameSeedSameParticles) {
    std::vector<Vector3> first;
    for (int run = 0; run < 2; ++run) {
        Harness h(HeadlessRender());
        ParticleSystem* p = MakeBurst(12, 2.0f);
        p->startSpeed = MinMax(1, 4);
        h.StepSeconds(0.5);
        std::vector<Vector3> pos;
        for (const auto& q : p->particles()) pos.push_back(q.position);
        if (run == 0)
            first = pos;
        else
            EXPECT_EQ(pos, first);
    }
}

TEST(ParticleSystemTest, ColourAndSizeOverLifetimeShapeTheDrawnQuads) {
    Harness h(RecordingRender());
    MakeCamera("Cam", 0, {0, 0, -10});
    ParticleSystem* p = MakeBurst(1, 1.0f);
    p->startSpeed = 0;
    p->startSize = 1;
    p->colorOverLifetime = {ColorKey{0, Color::white}, ColorKey{1, Color{1, 1, 1, 0}}};
    p->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    h.Step();
    h.StepSeconds(0.5);
    const auto& draws = Renderer(h).device().frameDraws();
    ASSERT_EQ(draws.size(), 1u);
    const Mesh& quad = *draws[0].mesh;
    ASSERT_EQ(quad.vertexCount(), 4);
    // The age is read back instead of assumed to be 0.5, since the extra Step adds a frame. With a
    // 1 s lifetime, age in seconds is also the fraction of life, so alpha and width both come to 1
    // - age.
    const float age = p->particles()[0].age;
    EXPECT_NEAR(quad.colors()[0].a, 1 - age, 0.02f);
    EXPECT_NEAR(quad.bounds().size().x, 1 - age, 0.02f);
}

}  // namespace
}  // namespace engine::test
