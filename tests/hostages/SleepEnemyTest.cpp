// The sleeping guard beside a tied hostage: what wakes it, how long it takes, where it goes,
// and what its strike and the player's blade do.
#include <gtest/gtest.h>

#include "blade/KnifeLightPlayer.h"
#include "enemies/EnemyFixture.h"
#include "enemies/hostages/Hostage.h"
#include "enemies/hostages/HostageLock.h"
#include "enemies/hostages/HostageLockGroup.h"
#include "enemies/hostages/SleepEnemy.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "packages/slicing/CharacterSlicer.h"
#include "roles/MActionStateType.h"

namespace hostages_test {
namespace {

using enemies_test::EnemyFixture;
using engine::GameObject;
using engine::Vector3;
using game::MActionStateType;

// Places a sleeping guard and two tied hostages in one round and a third hostage in the next, then
// cuts locks and follows what the guard does. Everything is made from templates and put in place
// before Begin starts the battle. The tests mostly measure time against the guard's reactionTime,
// looking just before and just after it. Tests with a table stage a fresh battle for every row,
// which replaces the guard and the hostages, so pointers from an earlier row must not be kept. The
// last two tests turn to the player's blade, first as a touch and then as a real cut through the
// body.
class SleepEnemyTest : public EnemyFixture {
protected:
    // A tied hostage from its template (two locks) in `where`.
    game::HostageLockGroup* TiedHostage(Vector3 at, game::BlockRound* where) {
        auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Hostages/RopeHostage");
        // ASSERT cannot be used in a function that returns a value, so a template that fails to
        // load is reported here and null is returned. The ASSERT in Stage then stops the staging.
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return nullptr;
        GameObject* go = engine::Instantiate(tpl, where->transform());
        go->transform()->SetPosition(at);
        return go->GetComponent<game::HostageLockGroup>();
    }
    // Works as TiedHostage does, and likewise gives null when the template fails to load.
    game::SleepEnemy* Sleeper(Vector3 at, game::BlockRound* where) {
        auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Roles/Sleeper");
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return nullptr;
        GameObject* go = engine::Instantiate(tpl, where->transform());
        go->transform()->SetPosition(at);
        return go->GetComponent<game::SleepEnemy>();
    }
    // The guard and two tied hostages in the first round, one in the next; the battle started.
    void Stage() {
        // From the guard at x = 1.6, near is 1.6 away, far is 4.6 and later only 1.4. The hostage
        // of the next round is the closest of all, so distance cannot be what makes the guard
        // ignore it.
        near = TiedHostage({0, 0, 8}, round);
        far = TiedHostage({-3, 0, 8}, round);
        later = TiedHostage({3, 0, 8}, nextRound);
        guard = Sleeper({1.6f, 0, 8}, round);
        ASSERT_TRUE(near && far && later && guard);
        Begin();
        h.Step(2);
    }
    // Stage again in a fresh battle (for the next case of a table).
    void Restage() {
        // On the first call there is no guard yet and the framework's own SetUp is still unused.
        // From then on the old battle is destroyed, a step carries that out, and SetUp builds a
        // new one.
        if (guard) {
            engine::Object::Destroy(battle->gameObject());
            h.Step();
            SetUp();
        }
        Stage();
    }
    // The edge of a player's blade, as the guard's volume meets it (below the blade's root).
    static engine::BoxCollider* PlayerBlade() {
        GameObject* blade = GameObject::Create("Blade");
        blade->AddComponent<game::KnifeLightPlayer>();
        // The collider sits on this child while KnifeLightPlayer sits on its parent, so the blade
        // can be recognised only by looking upwards from the collider. A test that wants physics
        // to report the touch adds the body and the trigger flag itself.
        GameObject* edge = GameObject::Create("Col");
        edge->transform()->SetParent(blade->transform(), false);
        edge->SetLayer(engine::LayerMask::NameToLayer("Widget"));
        return edge->AddComponent<engine::BoxCollider>();
    }
    // An empty reference counts as not shown, so a false answer alone does not prove that the
    // effect exists.
    static bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
    bool WeaponOut() const { return guard->weapon && guard->weapon->gameObject()->activeSelf(); }

    game::HostageLockGroup* near = nullptr;
    game::HostageLockGroup* far = nullptr;
    game::HostageLockGroup* later = nullptr;
    game::SleepEnemy* guard = nullptr;
};

TEST_F(SleepEnemyTest, OnlyALockOfItsOwnRoundWakesIt) {
    Stage();
    // Two hostages of its own round with two locks each make four. The two locks of the later
    // group must not be among them.
    ASSERT_EQ(guard->targets.size(), 4u);
    EXPECT_EQ(StateOf(guard), MActionStateType::sleep);
    EXPECT_TRUE(Shown(guard->sleepFX));
    EXPECT_FALSE(Shown(guard->warningFX));
    EXPECT_FALSE(WeaponOut());
    // Its round starting and another round's lock being cut leave it asleep.
    later->locks[0]->BeKill();
    h.StepSeconds(2);
    EXPECT_EQ(StateOf(guard), MActionStateType::sleep);
    EXPECT_EQ(guard->curChaseTarget(), nullptr);
    EXPECT_TRUE(Shown(guard->sleepFX));

    near->locks[0]->BeKill();
    // One step is enough for the alarm to show: the effects change over and the weapon comes out,
    // long before the guard walks.
    h.Step();
    EXPECT_FALSE(Shown(guard->sleepFX));
    EXPECT_TRUE(Shown(guard->warningFX));
    EXPECT_TRUE(WeaponOut());
}

TEST_F(SleepEnemyTest, ItMovesOnlyAfterItsReactionTimeAndGoesForALockWhoseHostageLives) {
    struct Case {
        const char* name;
        bool nearDead;
        bool farDead;
        const char* target;  // the group whose first lock it walks to
    };
    const Case cases[] = {
        {"both alive: the first lock", false, false, "near"},
        {"the first hostage dead: the other's lock", true, false, "far"},
        {"both dead: still the first lock", true, true, "near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restage();
        // Hp is set before the cut, so the guard already finds these hostages dead when it is
        // woken.
        if (c.nearDead) near->hostage->SetHp(0);
        if (c.farDead) far->hostage->SetHp(0);
        const Vector3 start = guard->transform()->position();
        // Lock 1 is cut, yet the guard is expected at locks[0]: the cut wakes it but does not
        // choose its goal.
        near->locks[1]->BeKill();
        // Looks 0.15 s before the reaction time is over and, after 0.3 s more, 0.15 s past it. Up
        // to then the guard must still be in its sleep state and not have moved at all.
        h.StepSeconds(guard->reactionTime - 0.15);
        EXPECT_EQ(StateOf(guard), MActionStateType::sleep);
        EXPECT_EQ(guard->transform()->position(), start);
        h.StepSeconds(0.3);
        EXPECT_FALSE(Shown(guard->warningFX));
        // The table names the group instead of pointing at it, because Restage replaces both
        // groups for every row.
        game::HostageLockGroup* expected = std::string(c.target) == "near" ? near : far;
        EXPECT_EQ(guard->curChaseTarget(), expected->locks[0]->transform());
        EXPECT_EQ(StateOf(guard), MActionStateType::chase);
    }
}

TEST_F(SleepEnemyTest, ACutWhileItWalksSendsItToALivingHostage) {
    Stage();
    near->locks[0]->BeKill();
    h.StepSeconds(guard->reactionTime + 0.1);
    ASSERT_EQ(guard->curChaseTarget(), near->locks[0]->transform());
    // The hostage it is walking to dies first, and then the other group's lock is cut. After a
    // second reaction time the guard must have dropped its old goal for the only living hostage in
    // its round.
    near->hostage->SetHp(0);
    far->locks[0]->BeKill();
    h.StepSeconds(guard->reactionTime + 0.1);
    EXPECT_EQ(guard->curChaseTarget(), far->locks[0]->transform());
}

TEST_F(SleepEnemyTest, ItsStrikeKillsTheHostageAndLosesTheLevel) {
    Stage();
    near->locks[0]->BeKill();
    // Four seconds beyond the reaction time leave room for the walk and the strike. Only one of
    // the two locks was cut, so the group does not count as dead although its hostage is.
    h.StepSeconds(guard->reactionTime + 4);
    EXPECT_TRUE(near->hostage->dead());
    EXPECT_TRUE(player->dead());
    EXPECT_FALSE(near->isDead());
}

TEST_F(SleepEnemyTest, ThePlayersBladeKillsItAsleepOrAlarmedAndItStaysDown) {
    struct Case {
        const char* name;
        bool alarmed;
    };
    const Case cases[] = {{"asleep", false}, {"during its reaction time", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restage();
        if (c.alarmed) {
            near->locks[0]->BeKill();
            // Stops 0.2 s into the reaction time, when the alarm is running but the guard has not
            // set off.
            h.StepSeconds(0.2);
        }
        const Vector3 start = guard->transform()->position();
        engine::BoxCollider* edge = PlayerBlade();
        GameObject* bladeGo = edge->transform()->parent()->gameObject();
        // The body and the trigger flag let physics report the touch, so this test goes the whole
        // way through the engine and never calls the guard's handler itself.
        edge->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        edge->SetIsTrigger(true);
        bladeGo->transform()->SetPosition(start + Vector3{0, 1, 0});
        h.Step(2);
        EXPECT_TRUE(guard->dead());
        EXPECT_FALSE(Shown(guard->sleepFX));
        // Waits until the alarm would have run out. An alarm still pending at the guard's death
        // must not send it off, give it a target or bring back the warning.
        h.StepSeconds(guard->reactionTime + 1);
        EXPECT_EQ(guard->transform()->position(), start);
        EXPECT_EQ(guard->curChaseTarget(), nullptr);
        EXPECT_FALSE(Shown(guard->warningFX));
        EXPECT_FALSE(near->hostage->dead());
        engine::Object::Destroy(bladeGo);
    }
}

// The blade's touch reaches the guard's own volume in the same step as its cut reaches the
// body; the cut must still be the kill, so the guard falls apart and the battle dips.
TEST_F(SleepEnemyTest, TheBladeCutsItIntoPiecesInTheDeadColourAndTheCutIsTheKill) {
    struct Case {
        const char* name;
        bool touchedFirst;
        bool alarmed;
    };
    const Case cases[] = {
        {"cut asleep", false, false},
        {"touched, then cut", true, false},
        {"touched, then cut during its reaction time", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restage();
        // Set after Restage, since each row has a new battle and the switch would be lost with the
        // old one.
        battle->slowAtSlice = true;
        if (c.alarmed) {
            near->locks[0]->BeKill();
            h.StepSeconds(0.2);
        }
        slicing::CharacterSlicer* body = guard->sliceSample();
        ASSERT_NE(body, nullptr) << "the guard's body can be cut";
        if (c.touchedFirst) {
            engine::BoxCollider* edge = PlayerBlade();
            // The handler is called directly and no step follows, so the touch surely comes before
            // the cut and both fall in the same step.
            guard->OnTriggerEnter(edge);
            engine::Object::Destroy(edge->transform()->parent()->gameObject());
        }
        const Vector3 at = guard->transform()->position();
        // The plane lies flat, 1.1 above the guard's position, and divides the body into an upper
        // and a lower piece.
        const auto r = body->Slice(engine::Plane(Vector3::up, at + Vector3{0, 1.1f, 0}));
        ASSERT_TRUE(r.cut);
        EXPECT_TRUE(guard->dead());
        for (const engine::Ref<GameObject>& piece : {r.negative, r.positive}) {
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->transform()->parent(), guard->transform());
            EXPECT_NE(piece->GetComponent<engine::MeshCollider>(), nullptr) << "a solid piece";
            for (auto* smr : piece->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
                EXPECT_EQ(smr->sharedMaterial(), guard->dieMat.get());
        }
        h.Step(5);
        // The touch alone must not use up the kill. Slowed time shows that the battle took the cut
        // as the killing blow, in the rows with an earlier touch too.
        EXPECT_LT(engine::Time::timeScale(), 0.9f) << "the cut was the kill";
        EXPECT_FALSE(Shown(guard->sleepFX));
        // The slow motion stretches the pieces' time as well.
        h.StepSeconds(guard->delayDestroyTime + 2);
        EXPECT_FALSE(Shown(guard->warningFX));
        EXPECT_EQ(guard->transform()->position(), at) << "it stays where it fell";
        // The reference reads as empty once its object is destroyed, so r.positive itself tells
        // whether the piece is gone.
        EXPECT_FALSE(r.positive) << "the pieces go";
    }
}

}  // namespace
}  // namespace hostages_test
