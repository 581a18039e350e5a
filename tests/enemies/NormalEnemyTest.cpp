// The foot soldier from its template in a small battle: it wakes with its round, walks at the
// player, swings once when close, and is cut into pieces that fly apart and go.
#include <cmath>
#include <functional>
#include <vector>

#include "base/DelayDestroy.h"
#include "enemies/ActionStateChase.h"
#include "enemies/EnemyFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FindObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "packages/haptics/Haptics.h"
#include "packages/haptics/RecordingHapticBackend.h"
#include "packages/slicing/CharacterSlicer.h"
#include "roles/ColliderTrigger.h"
#include "roles/MActionStateType.h"
#include "roles/RagdollCtrl.h"

namespace enemies_test {
namespace {

using game::ActionStateType;
using game::MActionStateType;

// These tests play small battles and watch what a soldier does to the player, its round and the
// things it leaves behind. A test places its soldiers and adjusts them first and then calls
// Begin(), since the battle is set up from what stands in the rounds at that moment. After that it
// advances the harness frame by frame or by seconds. Deaths come from slicing the soldier's
// sliceSample() or from ReceiveDeadlyDamage(), and both act at once, while the pieces, delays and
// round changes that follow need further frames.
class NormalEnemyTest : public EnemyFixture {};

TEST_F(NormalEnemyTest, WakesWithItsRoundAfterItsDelays) {
    struct Check {
        // Must be one of the times sampled in the loop below, which compares for equality; a check
        // at another time would silently never run.
        double at;  // seconds after the start
        int state;
        bool shown;
    };
    // All cases share one battle, so their times are on the same clock. For the round ahead, 1 s
    // until the battle moves on plus the 1.5 s wait makes 2.5 s: at 2.2 s the soldier is shown but
    // idle, at 2.8 s it walks.
    struct Case {
        const char* name;
        float speed;
        float delayActionTime;
        bool nextRound;
        std::vector<Check> checks;
        game::NormalEnemy* enemy = nullptr;
    };
    // The battle moves on to the next round at 1 s; its soldiers then wait 1.5 s more.
    std::vector<Case> cases = {
        {"walks at once", 2, 0, false, {{0.3, MActionStateType::chase, true}}},
        {"cannot walk",
         0,
         0,
         false,
         {{0.3, ActionStateType::idle, true}, {3.2, ActionStateType::idle, true}}},
        {"waits its delay",
         2,
         0.6f,
         false,
         {{0.3, ActionStateType::idle, true}, {0.9, MActionStateType::chase, true}}},
        {"round ahead",
         2,
         0,
         true,
         {{0.3, ActionStateType::idle, false},
          {2.2, ActionStateType::idle, true},
          {2.8, MActionStateType::chase, true}}},
    };
    // Places the four soldiers at x = -12, -4, 4 and 12, far enough apart not to get in each
    // other's way.
    float x = -12;
    for (Case& c : cases) {
        c.enemy = Soldier({x, 0, 30}, c.nextRound ? nextRound : nullptr);
        ASSERT_NE(c.enemy, nullptr);
        c.enemy->SetSpeed(c.speed);
        c.enemy->delayActionTime = c.delayActionTime;
        x += 8;
    }
    Begin();
    const double start = engine::Time::timeAsDouble();
    bool movedOn = false;
    for (double t : {0.3, 0.9, 2.2, 2.8, 3.2}) {
        while (engine::Time::timeAsDouble() - start < t) {
            h.Step();
            // Moves the battle on once, in the first frame at or past 1 s. That falls between the
            // samples at 0.9 and 2.2, so the earlier ones still see the first round.
            if (!movedOn && engine::Time::timeAsDouble() - start >= 1.0) {
                movedOn = true;
                battle->NextRound();
            }
        }
        for (const Case& c : cases)
            for (const Check& check : c.checks) {
                // Both sides come from the same literals, so comparing the doubles exactly is
                // sound.
                if (check.at != t) continue;
                EXPECT_EQ(StateOf(c.enemy), check.state) << c.name << " at " << t;
                EXPECT_EQ(BodyShown(c.enemy), check.shown) << c.name << " at " << t;
            }
    }
}

TEST_F(NormalEnemyTest, SwingsOnceWhenCloseAndHitsThePlayerThroughItsWeapon) {
    game::NormalEnemy* enemy = Soldier({0.3f, 0, 6});
    ASSERT_NE(enemy, nullptr);
    Begin();
    game::WeaponEntity* weapon = enemy->weapon.get();
    ASSERT_NE(weapon, nullptr);
    const int hp = player->hp();

    int frames = 0;
    while (StateOf(enemy) != ActionStateType::attack && frames++ < 600) h.Step();
    ASSERT_EQ(StateOf(enemy), ActionStateType::attack) << "never came close enough";
    EXPECT_LT(enemy->GetDistance(player->transform()->position()), enemy->attackRange);
    EXPECT_EQ(enemy->curChaseTarget(), nullptr) << "the approach ends with the swing";

    // Armed from 0.35 to 0.8 of the attack on the battle clock, a frame either way.
    const float total = enemy->attackTime;
    const float frame = 1.0f / 60.0f;
    bool wasArmed = false;
    while (StateOf(enemy) == ActionStateType::attack) {
        const float t = enemy->curAction()->curTime();
        if (weapon->activeAttack()) {
            wasArmed = true;
            // The bounds leave slack for the frame in which the weapon is switched. For an
            // attackTime of 1 s it may be armed from 0.333 to 0.833 s and has to be armed between
            // 0.367 and 0.783 s.
            EXPECT_GE(t, 0.35f * total - frame) << t;
            EXPECT_LE(t, 0.8f * total + 2 * frame) << t;
        } else if (t > 0.35f * total + frame && t < 0.8f * total - frame) {
            ADD_FAILURE() << "disarmed in the middle of the swing at " << t;
        }
        h.Step();
    }
    EXPECT_TRUE(wasArmed);
    EXPECT_EQ(StateOf(enemy), ActionStateType::idle);
    EXPECT_TRUE(enemy->attackEnd());
    // The weapon stays armed over many frames, so a hit counted per frame instead of per swing
    // would take off more than one attackForce.
    EXPECT_EQ(player->hp(), hp - weapon->attackForce) << "one blow of the club";

    // Long enough for another approach and swing, with the player still within reach.
    h.StepSeconds(4);
    EXPECT_EQ(StateOf(enemy), ActionStateType::idle) << "no second swing";
    EXPECT_EQ(player->hp(), hp - weapon->attackForce);
}

TEST_F(NormalEnemyTest, KeepsItsFacingWhileFarAndHomesInWhenNear) {
    // Off to the side and 20 m ahead, facing straight back along -z.
    game::NormalEnemy* enemy = Soldier({10, 0, 20});
    ASSERT_NE(enemy, nullptr);
    Begin();
    h.Step(3);
    ASSERT_EQ(StateOf(enemy), MActionStateType::chase);
    // Stops 0.2 short of the homing distance, so the position is read while the soldier still
    // counts as far.
    while (enemy->GetDistance(player->transform()->position()) >
           game::ActionStateChase::HomingDistance + 0.2f)
        h.Step();
    // Facing along -z, a straight walk leaves x untouched; any early turn towards the player at
    // the origin would lower it.
    EXPECT_NEAR(enemy->transform()->position().x, 10, 1e-3) << "walked straight on while far";
    h.StepSeconds(1);
    EXPECT_LT(enemy->transform()->position().x, 9.5f) << "turned towards the player once near";
}

TEST_F(NormalEnemyTest, ACutLeavesPiecesThatFlyApartInTheDeadColourAndGo) {
    game::NormalEnemy* enemy = Soldier({0, 0, 8});
    ASSERT_NE(enemy, nullptr);
    // A soldier without speed stays idle where it was placed, so the plane below meets the body at
    // a known height.
    enemy->SetSpeed(0);
    Begin();
    ASSERT_NE(enemy->sliceSample(), nullptr);
    ASSERT_NE(enemy->dieMat.get(), nullptr);
    game::WeaponEntity* weapon = enemy->weapon.get();
    ASSERT_NE(weapon, nullptr);
    const int score = player->score;

    // The plane's normal points up, so result.positive is the upper piece and result.negative the
    // lower one. The 1.1 is measured from the soldier's own position, not from the world's ground.
    const auto result = enemy->sliceSample()->Slice(
        engine::Plane(Vector3::up, enemy->transform()->position() + Vector3{0, 1.1f, 0}));
    ASSERT_TRUE(result.cut);
    EXPECT_TRUE(enemy->dead());
    // The soldier is the sole one in its round, so its death finishes the round, and no frame has
    // been stepped in between.
    EXPECT_EQ(round->state(), game::BlockRound::State_Die) << "the round heard of the death at once";
    EXPECT_EQ(player->score, score + 10);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "enemy on sliced"));

    // Held as Ref because the pieces are destroyed later on: a Ref then reads as false, where a
    // plain pointer would dangle. Index 0 is the lower piece, index 1 the upper.
    std::vector<engine::Ref<GameObject>> pieces = {result.negative, result.positive};
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->transform()->parent(), enemy->transform());
        for (auto* smr : piece->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
            EXPECT_EQ(smr->sharedMaterial(), enemy->dieMat.get());
    }
    // Under the battle the club no longer belongs to the soldier. With a body that is not
    // kinematic and a collider that is no trigger, it falls and comes to rest as an ordinary
    // object, and its DelayDestroy removes it later.
    EXPECT_EQ(weapon->transform()->parent(), battle->transform()) << "the club is dropped";
    ASSERT_NE(weapon->RigidBody(), nullptr);
    EXPECT_FALSE(weapon->RigidBody()->isKinematic());
    EXPECT_FALSE(weapon->Collider()->isTrigger());
    EXPECT_FALSE(weapon->activeAttack());
    EXPECT_NE(weapon->GetComponent<game::DelayDestroy>(), nullptr);

    // Gives the physics a few frames to turn the push into a velocity before it is read.
    h.Step(6);
    const float upper = pieces[1]->GetComponent<engine::Rigidbody>()->velocity().x;
    const float lower = pieces[0]->GetComponent<engine::Rigidbody>()->velocity().x;
    EXPECT_LT(upper, 0) << "the upper piece flies one way";
    EXPECT_GT(lower, 0) << "the lower piece the other";

    // Cutting or killing again changes nothing for the round.
    enemy->SetIsDead(true);
    h.Step();
    EXPECT_EQ(player->score, score + 10);

    h.StepSeconds(enemy->delayDestroyTime + 0.2);
    EXPECT_FALSE(pieces[0]) << "pieces destroyed after the delay";
    EXPECT_FALSE(pieces[1]);
}

// Later blades keep cutting what lies about: the pieces of pieces must go with the first ones,
// or a long level fills up with them.
TEST_F(NormalEnemyTest, PiecesCutAgainGoWithTheFirstPieces) {
    game::NormalEnemy* enemy = Soldier({0, 0, 8});
    ASSERT_NE(enemy, nullptr);
    enemy->SetSpeed(0);
    Begin();
    // Through the middle of the piece's collider (its renderer's box is made huge on purpose).
    auto cutThrough = [](GameObject* piece, Vector3 normal) {
        const Vector3 centre = piece->GetComponent<engine::Collider>()->bounds().center;
        return piece->GetComponent<slicing::CharacterSlicer>()->Slice(engine::Plane(normal, centre));
    };
    const auto first = cutThrough(enemy->sliceSample()->gameObject(), Vector3::up);
    ASSERT_TRUE(first.cut);
    h.StepSeconds(1);
    const auto second = cutThrough(first.positive.get(), Vector3::right);
    ASSERT_TRUE(second.cut);
    h.StepSeconds(0.5);
    const auto third = cutThrough(second.negative.get(), Vector3::up);
    ASSERT_TRUE(third.cut);
    // Leaves out first.positive and second.negative, as those two were cut again and replaced by
    // their own halves.
    const std::vector<engine::Ref<GameObject>> later = {second.positive, third.negative, third.positive};
    for (const auto& piece : later) EXPECT_EQ(piece->transform()->parent(), enemy->transform());

    // Waits until 0.2 s past the delay as counted from the first cut, 1.5 s of which have gone by.
    // With a delay of 3 s this ends at 3.2 s, whereas a piece of the third cut with a delay of its
    // own would last until 4.5 s.
    h.StepSeconds(enemy->delayDestroyTime - 1.5 + 0.2);
    EXPECT_FALSE(first.negative);
    for (const auto& piece : later) EXPECT_FALSE(piece) << "a piece of a piece outlived the delay";
    // Also shows that neither the club nor anything left over from the cuts still hangs under the
    // soldier.
    EXPECT_EQ(enemy->transform()->childCount(), 1) << "only the cut body is left";
}

// The kill bleeds; cutting what lies about afterwards only sparks. A full bleed on every later
// cut piled the cloud up until it hid the pieces.
TEST_F(NormalEnemyTest, OnlyTheKillingCutBleedsAndLaterCutsSpark) {
    game::NormalEnemy* enemy = Soldier({0, 0, 8});
    ASSERT_NE(enemy, nullptr);
    enemy->SetSpeed(0);
    Begin();
    // Counts effects by object name; the "(Clone)" in the names passed in is what instantiating a
    // template appends.
    auto effects = [](const std::string& name) {
        int n = 0;
        // Hidden ones too: a piece cut again is switched off with its effects.
        for (engine::ParticleSystem* p : engine::FindObjectsOfType<engine::ParticleSystem>(true))
            if (p->gameObject()->name() == name) ++n;
        return n;
    };
    auto cutThrough = [](GameObject* piece, Vector3 normal) {
        const Vector3 centre = piece->GetComponent<engine::Collider>()->bounds().center;
        return piece->GetComponent<slicing::CharacterSlicer>()->Slice(engine::Plane(normal, centre));
    };
    // Starts as the whole body and is then replaced by the upper or right half of the cut before,
    // so the rows build on one another and their order matters.
    engine::Ref<GameObject> next = enemy->sliceSample()->gameObject();
    struct Case {
        const char* name;
        Vector3 normal;
        int bleeds, sparks;  // new effects after the cut
    };
    const Case cases[] = {
        {"the killing cut: each piece bleeds", Vector3::up, 2, 0},
        {"a piece cut again: one spark", Vector3::right, 0, 1},
        {"a piece of a piece: one spark", Vector3::up, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(next);
        // Counted before the cut because effects of earlier rows may still exist; the difference
        // belongs to this cut alone.
        const int bleeds = effects("CutFX(Clone)"), sparks = effects("RecutFX(Clone)");
        const auto r = cutThrough(next.get(), c.normal);
        ASSERT_TRUE(r.cut);
        EXPECT_EQ(effects("CutFX(Clone)") - bleeds, c.bleeds);
        EXPECT_EQ(effects("RecutFX(Clone)") - sparks, c.sparks);
        next = r.positive;
        h.StepSeconds(0.3);
    }
}

// The slow motion and the haptic tick mark a kill. Cutting the pieces of the dead, or a body a
// blast already killed, must not slow the battle again: a blade's life runs in real time, and
// each dip would eat into the flight of the next one.
TEST_F(NormalEnemyTest, OnlyTheKillingCutSlowsTheBattleAndTicks) {
    game::NormalEnemy* victim = Soldier({-2, 0, 8});
    game::NormalEnemy* blasted = Soldier({2, 0, 8});
    // Keeps the round, and so the battle and its slow motion, going.
    game::NormalEnemy* bystander = Soldier({6, 0, 12});
    ASSERT_TRUE(victim && blasted && bystander);
    for (game::NormalEnemy* e : {victim, blasted, bystander}) e->SetSpeed(0);
    battle->slowAtSlice = true;
    // The backend is shared by the whole process, so it is replaced again at the end of the test.
    haptics::RecordingHapticBackend& haptic = haptics::Haptics::Record();
    Begin();
    auto cutAcross = [](slicing::CharacterSlicer* slicer) {
        const Vector3 centre = slicer->GetComponent<engine::Collider>()->bounds().center;
        return slicer->Slice(engine::Plane(Vector3::up, centre)).cut;
    };
    // Filled by the first case and cut by the second, so the cases have to run in this order. As a
    // Ref it also reads as false, and fails the second case, if the piece were destroyed too
    // early.
    engine::Ref<GameObject> piece;
    struct Case {
        const char* name;
        std::function<bool()> cut;
        bool kills;
    };
    const Case cases[] = {
        {"the killing cut",
         [&] {
             const auto r = victim->sliceSample()->Slice(
                 engine::Plane(Vector3::up, victim->transform()->position() + Vector3{0, 1.1f, 0}));
             piece = r.positive;
             return r.cut;
         },
         true},
        {"a piece of the dead cut again",
         [&] { return piece && cutAcross(piece->GetComponent<slicing::CharacterSlicer>()); }, false},
        {"a blast victim cut",
         [&] {
             // As a blast kills: deadly damage, then the mark.
             blasted->ReceiveDeadlyDamage();
             blasted->SetKillByBoom(true);
             return blasted->sliceSample()
                 ->Slice(engine::Plane(Vector3::up, blasted->transform()->position() + Vector3{0, 1.1f, 0}))
                 .cut;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Long enough for a dip to be over, short of the pieces' delay.
        h.StepSeconds(1.2);
        // Makes sure a slow-down seen after the cut was caused by this cut and is not left from
        // the one before.
        ASSERT_GT(engine::Time::timeScale(), 0.99f) << "still slowed from before";
        const size_t ticks = haptic.played().size();
        ASSERT_TRUE(c.cut());
        // The time scale is read a few frames after the cut, while a dip is still under way.
        h.Step(5);
        // Below 0.9 counts as slowed, and the comparison works both ways: a killing cut has to
        // slow the battle, the other two must leave it at 0.9 or more.
        EXPECT_EQ(engine::Time::timeScale() < 0.9f, c.kills) << engine::Time::timeScale();
        EXPECT_EQ(haptic.played().size() - ticks, c.kills ? 1u : 0u);
    }
    haptics::Haptics::SetBackend(nullptr);
}

TEST_F(NormalEnemyTest, AnEnemyWhoseRoundIsAheadIsOutOfPlayUntilItsRound) {
    game::NormalEnemy* ahead = Soldier({0, 0, 30}, nextRound);
    ASSERT_NE(ahead, nullptr);
    ahead->SetSpeed(0);
    // Everything that could meet it: a blade's trigger, a blast's overlap, a body.
    auto found = [&] {
        int n = 0;
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(ahead->transform()->position(), 3, engine::Physics::AllLayers,
                                            engine::QueryTriggerInteraction::Collide))
            if (c->gameObject()->GetComponentInParent<game::NormalEnemy>() == ahead ||
                c->gameObject() == ahead->checkAttackCol->gameObject())
                ++n;
        return n;
    };
    Begin();
    h.Step(3);
    EXPECT_FALSE(BodyShown(ahead));
    EXPECT_EQ(found(), 0) << "a hidden enemy has no live collider";
    // The blade passes straight through y = 1 at the soldier's place and must still cut nothing.
    // The same plane is used again at the end, so the round's turn is the sole difference.
    EXPECT_FALSE(ahead->sliceSample()->Slice(engine::Plane(Vector3::up, {0, 1, 30})).cut);
    EXPECT_FALSE(ahead->dead());

    battle->NextRound();
    h.Step(3);
    EXPECT_TRUE(BodyShown(ahead));
    // At least three rather than exactly three, so further colliders on the body do not break the
    // test.
    EXPECT_GE(found(), 3) << "its own capsule, its body's and its attack volume are back";
    EXPECT_TRUE(ahead->sliceSample()->Slice(engine::Plane(Vector3::up, {0, 1, 30})).cut);
}

TEST_F(NormalEnemyTest, CutPiecesAreDrawnWhereverTheLevelLies) {
    // Far from the origin a box placed by the world position in the renderer's own space
    // would miss the piece, and the flying pieces would be culled.
    const Vector3 places[] = {{0, 0, 8}, {700, 0, 8}, {-40, 0, 900}};
    // One soldier near the origin and two several hundred metres away, all in the same round.
    std::vector<game::NormalEnemy*> enemies;
    for (const Vector3& at : places) {
        enemies.push_back(Soldier(at));
        ASSERT_NE(enemies.back(), nullptr);
        enemies.back()->SetSpeed(0);
    }
    Begin();
    for (game::NormalEnemy* e : enemies) {
        const Vector3 at = e->transform()->position();
        const auto result = e->sliceSample()->Slice(engine::Plane(Vector3::up, at + Vector3{0, 1, 0}));
        ASSERT_TRUE(result.cut);
        for (const auto& piece : {result.negative, result.positive})
            for (auto* smr : piece->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
                engine::Bounds b;
                // The box is asked for in world space, so it must contain the piece's world
                // position whether the soldier stands 8 or 900 m out. No frame is stepped first:
                // the bounds have to be right from the moment of the cut.
                ASSERT_TRUE(smr->ComputeWorldBounds(b));
                EXPECT_TRUE(b.Contains(piece->transform()->position())) << at;
            }
    }
}

TEST_F(NormalEnemyTest, ACrowdCutInOneMomentPlaysOneSliceSound) {
    std::vector<game::NormalEnemy*> crowd;
    for (int i = 0; i < 4; ++i) {
        // Gives x = -3, -1, 1 and 3, a row that one blade could cross.
        crowd.push_back(Soldier({-3.0f + 2.0f * float(i), 0, 8}));
        ASSERT_NE(crowd.back(), nullptr);
        crowd.back()->SetSpeed(0);
    }
    Begin();
    // Counts sources that are playing a clip with "sound_slice" in its name, so other sounds of
    // the battle do not disturb the number.
    auto playingSlices = [] {
        int n = 0;
        for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>())
            if (s->isPlaying() && s->clip() && s->clip()->name().find("sound_slice") != std::string::npos)
                ++n;
        return n;
    };
    auto cut = [](game::NormalEnemy* e) {
        e->sliceSample()->Slice(engine::Plane(Vector3::up, e->transform()->position() + Vector3{0, 1, 0}));
    };
    // No frame passes between the three cuts, so they share one moment of the game clock and the
    // second and third stay silent.
    for (int i = 0; i < 3; ++i) cut(crowd[size_t(i)]);
    EXPECT_EQ(playingSlices(), 1) << "one blade through three soldiers";
    // A short wait does two things: it is long enough for a new sound to be allowed, and brief
    // enough for the first to be still playing, hence a count of 2.
    h.StepSeconds(0.1);
    cut(crowd[3]);
    EXPECT_EQ(playingSlices(), 2) << "a later cut has its own sound";
}

TEST_F(NormalEnemyTest, ADeadEnemyIsNotBroughtBackWhenItsRoundIsActivatedAgain) {
    game::NormalEnemy* enemy = Soldier({0, 0, 8});
    ASSERT_NE(enemy, nullptr);
    Begin();
    enemy->sliceSample()->Slice(
        engine::Plane(Vector3::up, enemy->transform()->position() + Vector3{0, 1, 0}));
    ASSERT_TRUE(enemy->dead());
    ASSERT_FALSE(BodyShown(enemy)) << "the cut body makes way for its pieces";
    const Vector3 where = enemy->transform()->position();
    // The finished last round is activated again whenever the battle moves on.
    for (int i = 0; i < 3; ++i) battle->NextRound();
    // Longer than the 1.5 s a soldier waits after its round is activated, so a revival that came
    // with the delay would show up as well.
    h.StepSeconds(2);
    EXPECT_FALSE(BodyShown(enemy));
    // Compared exactly: the dead soldier may not take a single step.
    EXPECT_EQ(enemy->transform()->position(), where);
}

TEST_F(NormalEnemyTest, AnEnemyKilledAheadOfItsRoundLeavesTheCurrentRoundToBePlayed) {
    game::NormalEnemy* here = Soldier({0, 0, 30});
    game::NormalEnemy* ahead = Soldier({4, 0, 30}, nextRound);
    ASSERT_TRUE(here && ahead);
    here->SetSpeed(0);
    Begin();
    // Killed while its round is still waiting. The current round has a living soldier, so the
    // battle must stay at index 0 and the waiting round must not yet count as finished.
    ahead->ReceiveDeadlyDamage();
    h.StepSeconds(1.5);
    EXPECT_EQ(battle->curRoundIndex(), 0);
    EXPECT_NE(nextRound->state(), game::BlockRound::State_Die);
    here->ReceiveDeadlyDamage();
    // The test never calls NextRound() here. With the last soldier of the first round dead, the
    // battle moves on by itself and then finds the second round already lost.
    h.StepSeconds(3);
    EXPECT_EQ(battle->curRoundIndex(), 1);
    EXPECT_EQ(nextRound->state(), game::BlockRound::State_Die) << "found dead once it is current";
}

TEST_F(NormalEnemyTest, OnlyABlastVictimFallsAsARagdoll) {
    struct Case {
        const char* name;
        bool byBlast;
        game::NormalEnemy* enemy = nullptr;
        game::WeaponEntity* weapon = nullptr;
    };
    Case cases[] = {{"blade", false}, {"blast", true}};
    float x = -2;
    for (Case& c : cases) {
        c.enemy = Soldier({x, 0, 8});
        ASSERT_NE(c.enemy, nullptr);
        c.enemy->SetSpeed(0);
        x += 4;
    }
    Begin();
    for (Case& c : cases) {
        // Fetched before the death, because dying drops the club from the soldier.
        c.weapon = c.enemy->weapon.get();
        // As a blast does it: the deadly damage first, then the mark.
        c.enemy->ReceiveDeadlyDamage();
        if (c.byBlast) c.enemy->SetKillByBoom(true);
    }
    // The mark arrives after the deadly damage, so how the soldier falls is judged some frames
    // later and not at the moment of death.
    h.Step(2);
    for (const Case& c : cases) {
        game::RagdollCtrl* ragdoll = c.enemy->ragdollCtrl();
        // A soldier without a ragdoll counts as not falling, which is a valid result for the blade
        // case.
        const bool falling = ragdoll && ragdoll->showingRagdoll();
        EXPECT_EQ(falling, c.byBlast) << c.name;
        if (!c.byBlast) continue;
        ASSERT_FALSE(ragdoll->rigids().empty()) << "limbs made from the model";
        // A kinematic limb would ignore gravity and hang in the air.
        for (const auto& rb : ragdoll->rigids()) EXPECT_FALSE(rb->isKinematic());
        EXPECT_EQ(c.weapon->transform()->parent(), battle->transform());
    }
}

}  // namespace
}  // namespace enemies_test
