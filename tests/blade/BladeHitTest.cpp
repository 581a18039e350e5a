/*
 * Tests what a flying blade does to each kind of thing it meets. Most tests throw a real blade
 * with a stroke, then hand a collider straight to its trigger handler and read back whether the
 * blade has ended, still flies or is switched off a moment later. Small doubles stand in for the
 * enemy, the projectile and the chicken, and record what was done to them. The last two tests
 * leave the handler alone and let the blade reach a character by flying. A blade has to be thrown
 * first, and repeated throws need the cooldown between them.
 */
#include <gtest/gtest.h>

#include "blade/BladeCatcher.h"
#include "blade/BladeFixture.h"
#include "blade/BladeProjectile.h"
#include "blade/KnifeLight.h"
#include "blade/SlicableCharacter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "packages/slicing/Sliceable.h"
#include "roles/BladeKillable.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace blade_test {
namespace {

// A plain enemy as the blade sees one: a character the package does not cut.
class EnemyDouble : public game::RoleEntity, public game::BladeKillable {
    LS_COMPONENT(EnemyDouble, game::RoleEntity)
public:
    // The double is its own role, so a kill made through this interface shows up in its own dead
    // state.
    game::RoleEntity* bladeRole() override { return this; }
    bool killableByBlade() const override { return !giant; }
    void PlaySliceSound() override { ++sliceSounds; }
    bool giant = false;
    // Counting the sounds, instead of noting that one was played, lets a test see a second kill of
    // the same enemy.
    int sliceSounds = 0;
};

// A flying enemy fired at the player, as the blade sees one.
class ProjectileDouble : public engine::Behaviour, public game::BladeProjectile {
    LS_COMPONENT(ProjectileDouble, engine::Behaviour)
public:
    bool projectileDead() const override { return dead; }
    bool dead = false;
};

// A chicken, as the blade sees one: it only keeps the blade.
class CatcherDouble : public engine::Behaviour, public game::BladeCatcher {
    LS_COMPONENT(CatcherDouble, engine::Behaviour)
public:
    void SetKnifePlayer(game::KnifeLightPlayer* blade) override { caught = blade; }
    // Kept as a pointer so that a test can check that the very blade it threw was handed over, and
    // that it stays null when another case wins.
    game::KnifeLightPlayer* caught = nullptr;
};

// Makes a cube that has the mesh and renderer a cut needs and a trigger collider for the blade to
// meet. The size scales the cube evenly, so 1.2 gives a cube 1.2 units on a side if the mesh is a
// unit cube.
GameObject* Box(const char* name, Vector3 at, float size = 1) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(Vector3::one * size);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Resources::Load<engine::Mesh>("Meshes/Cube"));
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    return go;
}

class BladeHits : public BladeFixture {
protected:
    game::KnifeLightPlayer* Throw() {
        // Eight samples from x 170 to 370 move about 29 pixels a frame, and the release at the end
        // lets the blade go. The midpoint, 270 by 480, is the centre of a 540 by 960 screen, so
        // the cut runs almost level through the middle of the view.
        Stroke(Line({170, 470, 0}, {370, 490, 0}, 8));
        game::KnifeLightPlayer* blade = player->knifeLight();
        h.Step();
        return blade;
    }
    // Builds an enemy from a body with an animator below a root with the physics parts. The role
    // is added last, so the rigidbody, collider and body are already in place when it is created.
    // It starts kinematic and as a trigger, which lets a test see both switched when the enemy is
    // killed and falls.
    EnemyDouble* Enemy(bool giant, bool slicer) {
        GameObject* go = GameObject::Create("Grunt");
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        auto* cap = go->AddComponent<engine::CapsuleCollider>();
        cap->SetIsTrigger(true);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(go->transform(), false);
        body->AddComponent<game::ZRoleAnim>();
        // The slicer sits on the child body, not on the object with the collider, so the handler
        // has to look below the role to find it.
        if (slicer) body->AddComponent<slicing::CharacterSlicer>();
        auto* e = go->AddComponent<EnemyDouble>();
        e->giant = giant;
        return e;
    }
};

TEST_F(BladeHits, AreHandledInTheirOrderAndOnlyWhileFlying) {
    // What each kind of collider does to a flying blade.
    game::KnifeLightPlayer* blade = Throw();
    ASSERT_TRUE(blade->active());

    GameObject* wall = Box("Plain", {0, 0, 30});
    blade->DoOnWeaponTrigger(nullptr, wall->GetComponent<engine::Collider>());
    EXPECT_FALSE(blade->triggerEnd()) << "anything else leaves the blade flying";

    EnemyDouble* sliced = Enemy(false, /*slicer=*/true);
    blade->DoOnWeaponTrigger(nullptr, sliced->capsuleCollider());
    EXPECT_FALSE(sliced->dead()) << "the package cuts characters with a slicer";
    EXPECT_FALSE(blade->triggerEnd());

    EnemyDouble* giant = Enemy(/*giant=*/true, false);
    blade->DoOnWeaponTrigger(nullptr, giant->capsuleCollider());
    EXPECT_FALSE(giant->dead());
    EXPECT_FALSE(blade->triggerEnd());

    EnemyDouble* grunt = Enemy(false, false);
    blade->DoOnWeaponTrigger(nullptr, grunt->capsuleCollider());
    EXPECT_TRUE(grunt->dead());
    EXPECT_EQ(grunt->sliceSounds, 1);
    EXPECT_FALSE(grunt->Rigidbody()->isKinematic()) << "it falls";
    EXPECT_FALSE(grunt->capsuleCollider()->isTrigger());
    EXPECT_TRUE(blade->triggerEnd());
    EXPECT_TRUE(blade->active()) << "an ended blade flies on, growing";
    const Vector3 scale = blade->transform()->localScale();
    h.Step(3);
    EXPECT_GT(blade->transform()->localScale().x, scale.x);

    // Dead enemies are not killed twice.
    blade->DoOnWeaponTrigger(nullptr, grunt->capsuleCollider());
    EXPECT_EQ(grunt->sliceSounds, 1);

    blade->Disactive();
    // This enemy is built just like the one killed above, so only the stopped blade can explain
    // why it survives.
    EnemyDouble* late = Enemy(false, false);
    blade->DoOnWeaponTrigger(nullptr, late->capsuleCollider());
    EXPECT_FALSE(late->dead()) << "a blade that does not fly handles nothing";
}

// What a hit can be, from the first case the blade tests to the last.
enum class Hit { EnemyBlade = 1, PlainEnemy, Projectile, StoppingProp, Chicken, Other };

TEST_F(BladeHits, EachCaseWinsOverTheCasesAfterIt) {
    // Each target also qualifies for every later case, so a case tested too late would show.
    struct Row {
        // The numeric order of the cases is what the test relies on, so a new case has to be put
        // at the place where the blade tests it.
        Hit hit;
        bool ends;         // the blade stops re-projecting and grows
        // Being stopped at once and being gone soon are separate: a projectile hit leaves the
        // blade active right after the call, yet it is switched off within the next 0.15 seconds.
        bool stopsAtOnce;  // the blade stops flying at once
        bool goneSoon;     // the blade is switched off within a moment
        bool killsEnemy;
        bool chickenKeepsIt;
    };
    const Row rows[] = {
        {Hit::EnemyBlade, true, true, true, false, false},
        {Hit::PlainEnemy, true, false, false, true, false},
        {Hit::Projectile, true, false, true, false, false},
        {Hit::StoppingProp, true, false, false, false, false},
        {Hit::Chicken, true, false, false, false, true},
        {Hit::Other, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.hit));
        // A target gets the trait of its own case and of every later one. For PlainEnemy, with
        // value 2, this is true for 2 to 5 but not for EnemyBlade with value 1. The parameter
        // hides the fixture's harness of the same name inside the lambda.
        const auto has = [&](Hit h) { return row.hit <= h; };
        GameObject* holder = GameObject::Create("Holder");
        GameObject* target = Box("Target", {0, 0, 30});
        target->transform()->SetParent(holder->transform(), true);
        // The enemy blade and the catcher go on the holder while the collider is on its child, so
        // both must be found by looking up from what was hit.
        if (has(Hit::EnemyBlade)) holder->AddComponent<game::KnifeLight>()->move = true;
        CatcherDouble* chicken = has(Hit::Chicken) ? holder->AddComponent<CatcherDouble>() : nullptr;
        EnemyDouble* enemy = nullptr;
        if (has(Hit::PlainEnemy)) {
            target->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            target->AddComponent<engine::CapsuleCollider>()->SetIsTrigger(true);
            GameObject* body = GameObject::Create("Body");
            body->transform()->SetParent(target->transform(), false);
            body->AddComponent<game::ZRoleAnim>();
            enemy = target->AddComponent<EnemyDouble>();
        }
        if (has(Hit::Projectile)) target->AddComponent<ProjectileDouble>();
        if (has(Hit::StoppingProp)) target->AddComponent<slicing::Sliceable>()->triggerKnifeLightEnd = true;
        if (has(Hit::Chicken)) target->SetTag(game::BladeCatcher::Tag);
        // The reference turns false once the object is destroyed, whereas the plain pointer would
        // be left dangling after a clash.
        engine::Ref<GameObject> holderRef = holder;

        game::KnifeLightPlayer* blade = Throw();
        ASSERT_TRUE(blade->active());
        // Enemy rows carry a capsule as well as the box, so the box is asked for by type to hand
        // over the same collider in every row.
        blade->DoOnWeaponTrigger(nullptr, target->GetComponent<engine::BoxCollider>());
        EXPECT_EQ(blade->triggerEnd(), row.ends);
        EXPECT_EQ(blade->active(), !row.stopsAtOnce);
        if (enemy) {
            EXPECT_EQ(enemy->dead(), row.killsEnemy);
        }
        if (chicken) {
            EXPECT_EQ(chicken->caught == blade, row.chickenKeepsIt);
        }
        h.StepSeconds(0.15);
        EXPECT_EQ(blade->gameObject()->activeSelf(), !row.goneSoon);
        EXPECT_EQ(bool(holderRef), row.hit != Hit::EnemyBlade) << "only a clash destroys what it met";
        // The remaining targets are removed so that they are not in the scene for the next row's
        // throw; after a clash the holder is already gone.
        if (holderRef) engine::Object::Destroy(holder);
        Cooldown();
    }
}

TEST_F(BladeHits, SpentProjectilesAndStrayChickenTagsLeaveTheBladeFlying) {
    game::KnifeLightPlayer* blade = Throw();
    GameObject* wreck = Box("Wreck", {0, 0, 30});
    wreck->AddComponent<ProjectileDouble>()->dead = true;
    blade->DoOnWeaponTrigger(nullptr, wreck->GetComponent<engine::Collider>());
    EXPECT_FALSE(blade->triggerEnd());

    // The tag alone is not enough: with no catcher on the object or above it, the blade logs an
    // error naming the object and flies on.
    GameObject* feather = Box("Feather", {0, 0, 30});
    feather->SetTag(game::BladeCatcher::Tag);
    blade->DoOnWeaponTrigger(nullptr, feather->GetComponent<engine::Collider>());
    EXPECT_FALSE(blade->triggerEnd());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Feather is tagged Chicken"));
    // A blade that hits a live projectile is gone after this wait, so the check also rules out a
    // delayed switch-off.
    h.StepSeconds(0.15);
    EXPECT_TRUE(blade->active());
}

TEST_F(BladeHits, APropThatStopsBladesEndsItOnlyWhileAlive) {
    for (bool stops : {true, false}) {
        game::KnifeLightPlayer* blade = Throw();
        GameObject* crate = Box("Crate", {0, 0, 30});
        auto* prop = crate->AddComponent<slicing::Sliceable>();
        // Both values are tried on otherwise equal crates, so this flag alone decides whether the
        // blade ends.
        prop->triggerKnifeLightEnd = stops;
        blade->DoOnWeaponTrigger(nullptr, crate->GetComponent<engine::Collider>());
        EXPECT_EQ(blade->triggerEnd(), stops);
        Cooldown();
    }
    game::KnifeLightPlayer* blade = Throw();
    GameObject* crate = Box("Cut Crate", {0, 0, 30});
    crate->AddComponent<slicing::Sliceable>()->SetDead(true);
    blade->DoOnWeaponTrigger(nullptr, crate->GetComponent<engine::Collider>());
    EXPECT_FALSE(blade->triggerEnd());
}

TEST_F(BladeHits, AClashWithAnEnemyBladeEndsBoth) {
    game::KnifeLightPlayer* blade = Throw();
    GameObject* enemyGo = GameObject::Create("Enemy Blade");
    auto* enemy = enemyGo->AddComponent<game::KnifeLight>();
    enemy->move = true;
    // The collider sits on a child without a blade component, as a hit on the edge would, so the
    // clash has to be traced to the parent.
    GameObject* edge = GameObject::Create("Edge");
    edge->transform()->SetParent(enemyGo->transform(), false);
    auto* col = edge->AddComponent<engine::BoxCollider>();
    engine::Ref<GameObject> enemyRef = enemyGo;
    blade->DoOnWeaponTrigger(nullptr, col);
    EXPECT_FALSE(blade->active());
    EXPECT_FALSE(enemy->move);
    EXPECT_TRUE(blade->triggerEnd());
    // Both blades stop during the call itself, but switching off the thrown one and destroying the
    // enemy's is checked only after this short wait.
    h.StepSeconds(0.15);
    EXPECT_FALSE(blade->gameObject()->activeSelf());
    EXPECT_FALSE(enemyRef) << "the enemy blade is destroyed";
}

TEST_F(BladeHits, ASliceableCharacterInThePathIsCutAndTheBladeFliesOn) {
    // The dummy stands at the camera's height of 1.3 and 7.2 units in front of it, so the level
    // stroke through the middle of the screen sends the blade into it.
    GameObject* dummy = Box("Dummy", {0, 1.3f, 3.2f}, 1.2f);
    auto* character = dummy->AddComponent<game::SlicableCharacter>();
    round->useAccurateLineMesh = true;
    game::KnifeLightPlayer* blade = Throw();
    h.StepSeconds(0.6);
    EXPECT_TRUE(character->isDead());
    EXPECT_TRUE(blade->active());
    EXPECT_FALSE(blade->triggerEnd());
    // The slicing callback logs its normal line at error level, so here an error in the log is the
    // sign that the cut was completed.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "character OnSliceFinished"));
}

TEST_F(BladeHits, AnUnsliceableCharacterRefusesTheCut) {
    GameObject* dummy = Box("Dummy", {0, 1.3f, 3.2f}, 1.2f);
    auto* character = dummy->AddComponent<game::SlicableCharacter>();
    // The dummy, its place and the stroke match the test above, so a slice limit of zero is what
    // keeps this one alive.
    character->_maxSliceCount = 0;
    Throw();
    h.StepSeconds(0.6);
    EXPECT_FALSE(character->isDead());
}

}  // namespace
}  // namespace blade_test
