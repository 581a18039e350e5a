// The hostage itself: the blade and the enemies' weapons kill it and so lose the level, and
// the rig that hangs a hostage by five body parts gives way when too many are cut.
#include <gtest/gtest.h>

#include "HostageFixture.h"
#include "enemies/hostages/FiveHangHostageLock.h"
#include "enemies/hostages/HangFiveCtrl.h"
#include "engine/physics/Joint.h"
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"
#include "roles/WeaponEntity.h"

namespace hostages_test {
namespace {

using game::HangFiveCtrl;

// Harms a hostage by blade, enemy weapon and plain damage, watches the sway of one that waits, and
// then cuts the parts of a five-lock rig. Most tests walk a table: each row builds its scene,
// acts, steps the world and reads the hostage together with the player, because a hostage's death
// must cost the player's life too. The player is shared by the rows of a table, so what one row
// does to it has to be undone before the next. The rig tests build on the same fixture with a
// longer SetUp, which one of them calls again for a fresh battle.
class HostageTest : public HostageFixture {};

TEST_F(HostageTest, TheBladeThroughAHostageKillsItAndTheLevelIsLost) {
    struct Case {
        const char* name;
        const char* layer;
        bool knife;
        bool rescuedFirst;
        bool dies;
    };
    const Case cases[] = {
        {"the blade", "Widget", true, false, true},
        {"the blade through a freed hostage", "Widget", true, true, true},
        {"a collider on another layer", "Default", true, false, false},
        {"a widget collider of no blade", "Widget", false, false, false},
    };
    for (const Case& c : cases) {
        // The first two rows kill the player and the last two expect it alive, so its hp is
        // restored before each row.
        player->SetHp(100);
        game::HostageLockGroup* group = MakeGroup(1);
        game::Hostage* hostage = group->hostage.get();
        // With one lock a single BeKill frees the hostage. Being free must not shield it from the
        // blade, so this row expects death as well.
        if (c.rescuedFirst) {
            group->locks[0]->BeKill();
            h.Step(2);
            ASSERT_TRUE(hostage->rescued()) << c.name;
        }
        engine::Collider* blade = Blade(c.knife, c.layer);
        Touch(blade, hostage->transform()->position() + Vector3{0, 1, 0});
        h.Step(2);
        EXPECT_EQ(hostage->dead(), c.dies) << c.name;
        EXPECT_EQ(player->dead(), c.dies) << c.name;
        if (c.dies) {
            EXPECT_EQ(hostage->curAction()->stateId(), game::ActionStateType::die) << c.name;
        }
        // Both the blade and the group have to go, since the next row builds its group in the same
        // place. The step carries out the destruction.
        engine::Object::Destroy(blade->transform()->root()->gameObject());
        engine::Object::Destroy(group->gameObject());
        h.Step();
    }
}

TEST_F(HostageTest, AnEnemyWeaponHurtsAHostageOnlyDuringAnAttack) {
    struct Case {
        const char* name;
        int state;
        bool besidePlayer;  // the hostage stands against the player, so one swing meets both
        int hostageHp;
        int playerHp;
    };
    // The weapon's force is 40, so a hit takes 100 hp down to 60. The last row expects 60 on both:
    // the swing is not used up by the first body it meets.
    const Case cases[] = {
        {"attack", game::WeaponEntity::State_Attack, false, 60, 100},
        {"guard", game::WeaponEntity::State_Guard, false, 100, 100},
        {"one swing through the hostage and the player", game::WeaponEntity::State_Attack, true, 60, 60},
    };
    for (const Case& c : cases) {
        player->SetHp(100);
        const Vector3 playerAt = player->transform()->position();
        // Beside the player means 0.6 along z from it. The sword is later put 0.3 back from the
        // hostage, halfway between the two, so it overlaps both at once.
        game::HostageLockGroup* group =
            MakeGroup(1, c.besidePlayer ? playerAt + Vector3{0, 0, 0.6f} : Vector3{0, 0, 6});
        game::Hostage* hostage = group->hostage.get();
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->AddComponent<game::RoleEntity>();
        // The sword starts 20 below, out of everyone's reach, so it meets its target only when it
        // is moved there, after its force and state are set.
        GameObject* sword = Child("Sword", enemy->transform(), {0, -20, 0});
        auto* body = sword->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the sword stays where the test puts it instead of
        // falling.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        sword->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* weapon = sword->AddComponent<game::WeaponEntity>();
        weapon->attackForce = 40;
        weapon->state = c.state;
        h.Step();
        sword->transform()->SetPosition(hostage->transform()->position() +
                                        Vector3{0, 1, c.besidePlayer ? -0.3f : 0});
        // The sword rests in its target for three steps, yet hp may drop by 40 only once: lasting
        // contact is one hit.
        h.Step(3);
        EXPECT_EQ(hostage->hp(), c.hostageHp) << c.name;
        EXPECT_EQ(player->hp(), c.playerHp) << c.name;
        engine::Object::Destroy(enemy);
        engine::Object::Destroy(group->gameObject());
        h.Step();
    }
}

TEST_F(HostageTest, AHostageDeadByDamageLosesTheLevel) {
    game::HostageLockGroup* group = MakeGroup(2);
    // Damage of the full maxHp kills without any blade. Neither of the two locks is cut, so the
    // group must not count as dead.
    group->hostage->ReceiveDamage(group->hostage->maxHp);
    h.Step(2);
    EXPECT_TRUE(player->dead());
    EXPECT_FALSE(group->isDead());
}

TEST_F(HostageTest, AWaitingHostageSwaysAndBobsUntilFreedOrDead) {
    struct Case {
        const char* name;
        float speed;
        const char* fate;  // "", "rescued" or "dead", before the sway is watched
        bool sways;
    };
    const Case cases[] = {
        {"waiting", 0.5f, "", true},
        {"sway switched off", 0, "", false},
        {"freed", 0.5f, "rescued", false},
        {"dead", 0.5f, "dead", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::HostageLockGroup* group = MakeGroup(1);
        game::Hostage* hostage = group->hostage.get();
        // At speed 0.5 the hostage covers 0.25 in half a second. The curve peaks at the middle of
        // the one-second interval, so it should then stand close to 0.1 higher; the check asks for
        // more than 0.05.
        hostage->moveHorSpeed = c.speed;
        hostage->moveHorInterval = 1;
        hostage->moveYDis = 0.1f;
        hostage->moveHorYCurve = engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
        // fate is a plain character pointer, so it is made a string first; comparing the pointers
        // would compare addresses, not text.
        if (std::string(c.fate) == "rescued") group->locks[0]->BeKill();
        if (std::string(c.fate) == "dead") hostage->SetHp(0);
        h.Step(2);
        // A freed hostage is let down to the ground: keep it where it is to watch the sway alone.
        hostage->Rigidbody()->SetIsKinematic(true);
        const Vector3 start = hostage->transform()->position();
        h.StepSeconds(0.5);
        const Vector3 mid = hostage->transform()->position();
        // Now 1.6 s after start: about 0.5 out in the first second and 0.3 back since, which
        // leaves it near 0.2, short of the 0.25 it had at mid.
        h.StepSeconds(1.1);
        const Vector3 back = hostage->transform()->position();
        if (c.sways) {
            EXPECT_NEAR(mid.x - start.x, 0.25f, 0.05f);
            EXPECT_GT(mid.y, start.y + 0.05f);
            // A second after it set off it turns back.
            EXPECT_LT(back.x, mid.x);
        } else {
            // Compared exactly, without tolerance: a hostage that does not sway must not drift at
            // all.
            EXPECT_EQ(mid, start);
            EXPECT_EQ(back, start);
        }
        engine::Object::Destroy(group->gameObject());
        h.Step();
    }
}

// The rig: five locks, each holding a handle on the hostage by a fixed joint to its rope's
// end, all below one group.
class HangingTest : public HostageFixture {
protected:
    // The rig is wired completely before the group joins the round and the first step runs, so no
    // component starts with half its references unset.
    void SetUp() override {
        HostageFixture::SetUp();
        GameObject* groupGo = Child("HangGroup", round->transform(), {0, 0, 6});
        group = groupGo->AddComponent<game::HostageLockGroup>();
        GameObject* rigGo = Child("Rig", groupGo->transform(), {0, 0, 6});
        GameObject* headRopeGo = Child("HeadRope", rigGo->transform(), {0, 3, 6});
        ctrl = rigGo->AddComponent<HangFiveCtrl>();
        ctrl->headRope = headRopeGo->transform();
        hostage = MakeHostage(rigGo->transform(), {0, 0.5f, 6});
        group->hostage = hostage;
        const Vector3 spots[] = {
            {0, 2.3f, 6}, {-0.5f, 1.8f, 6}, {0.5f, 1.8f, 6}, {-0.3f, 0.6f, 6}, {0.3f, 0.6f, 6}};
        for (int i = 0; i < 5; ++i) {
            auto* lock =
                MakeLock<game::FiveHangHostageLock>("Hang" + std::to_string(i), rigGo->transform(), spots[i]);
            // The loop index becomes the part, so Lock(i) is the lock of part i. The tests below
            // count on 0 being the head.
            lock->part = HangFiveCtrl::Part(i);
            // x runs from -2 for lock 0 to 2 for lock 4, so each lock has a direction of its own.
            lock->moveDir = {float(i) - 2, 1, 0};
            // The lock, the rope's end and the bone all start at the same spot, so the joint
            // between the last two begins without any pull.
            GameObject* end = Child("End", lock->transform(), spots[i]);
            auto* endBody = end->AddComponent<engine::Rigidbody>();
            endBody->SetIsKinematic(true);
            end->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            lock->endCtrl = endBody;
            GameObject* bone = Child("Bone" + std::to_string(i), hostage->transform(), spots[i]);
            bone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            // The joint sits on the bone and points at the rope's end, which is why JointsLeft
            // looks for it on ctrlTargetBone.
            bone->AddComponent<engine::FixedJoint>()->SetConnectedBody(endBody);
            lock->ctrlTargetBone = bone->transform();
            ctrl->locks.emplace_back(lock);
        }
        round->Add(group);
        h.Step();
    }
    game::FiveHangHostageLock* Lock(int i) const { return ctrl->locks[size_t(i)].get(); }
    // Counts the bones that still carry their joint. The test steps the world after a cut before
    // counting, so that a removed joint is really gone.
    int JointsLeft() const {
        int n = 0;
        for (const auto& lock : ctrl->locks)
            if (lock->ctrlTargetBone->gameObject()->GetComponent<engine::FixedJoint>()) ++n;
        return n;
    }

    // SetUp assigns all three anew, so a pointer copied from them must not be used after a second
    // SetUp.
    game::HostageLockGroup* group = nullptr;
    HangFiveCtrl* ctrl = nullptr;
    game::Hostage* hostage = nullptr;
};

TEST_F(HangingTest, TheHostageFallsWhenTooManyPartsAreCutBeforeItIsFreed) {
    struct Case {
        const char* name;
        std::vector<int> cuts;
        bool falls;
        bool freed;
    };
    // Five parts hold the hostage. With three cut, two holds are enough; with four cut, one is
    // not. With all five cut the group itself is done, and the hostage is freed instead of
    // falling.
    const Case cases[] = {
        {"three parts let go", {1, 2, 3}, false, false},
        {"four parts let go, one hold left", {1, 2, 3, 4}, true, false},
        {"all five cut by one stroke", {0, 1, 2, 3, 4}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the rig that the framework's own SetUp built. After that CutCount is
        // above zero, and the used battle is replaced.
        if (ctrl->CutCount() > 0) {
            // A fresh battle for every case.
            engine::Object::Destroy(battle->gameObject());
            h.Step();
            SetUp();
        }
        // No step runs between these cuts, so they all belong to one moment, as a single stroke
        // would make them.
        for (int i : c.cuts) Lock(i)->BeKill();
        h.Step();
        EXPECT_EQ(JointsLeft(), 5 - int(c.cuts.size()));
        // The joints go at once, but the fall is judged only after CheckDelay. Judged at the
        // fourth cut, a stroke through all five would drop a hostage it is about to free.
        EXPECT_FALSE(hostage->dead());
        h.StepSeconds(HangFiveCtrl::CheckDelay + 0.1);
        EXPECT_EQ(hostage->dead(), c.falls);
        EXPECT_EQ(player->dead(), c.falls);
        EXPECT_EQ(hostage->rescued(), c.freed);
        EXPECT_EQ(group->isDead(), c.freed);
        if (c.falls) {
            // Every hold is gone and the body drops.
            EXPECT_EQ(JointsLeft(), 0);
            EXPECT_FALSE(hostage->Rigidbody()->isKinematic());
            // This includes lock 0, which the falling case never cut: the last hold must give way
            // by itself.
            for (const auto& lock : ctrl->locks) EXPECT_TRUE(lock->breaked());
        }
    }
}

TEST_F(HangingTest, CuttingTheHeadLockLiftsItsHandleAndRopeOutOfTheWay) {
    const Vector3 handle = Lock(0)->endCtrl->transform()->position();
    const Vector3 rope = ctrl->headRope->position();
    Lock(0)->BeKill();
    // Nothing steps the world between the cut and these checks, so BeKill itself must do the
    // lifting: 1.2 for the handle and 1.4 for the rope.
    EXPECT_NEAR(Lock(0)->endCtrl->transform()->position().y - handle.y, 1.2f, 1e-4f);
    EXPECT_NEAR(ctrl->headRope->position().y - rope.y, 1.4f, 1e-4f);
    EXPECT_TRUE(Lock(0)->endCtrl->isKinematic());
    // Another part's rope end flies free.
    Lock(3)->BeKill();
    EXPECT_FALSE(Lock(3)->endCtrl->isKinematic());
}

}  // namespace
}  // namespace hostages_test
