// Cutting the locks that hold a hostage: what counts as the blade, what a cut does to the
// rope, the sound and the listeners, and when the group frees its hostage.
#include <gtest/gtest.h>

#include "HostageFixture.h"
#include "app/audio/AudioController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FindObjects.h"

namespace hostages_test {
namespace {

// Cuts locks in two ways: by touching them with a blade collider, which tries the checks on layer,
// blade and stroke, and by calling BeKill or PlaySliceSound directly, which goes straight to the
// result. The fixture builds the groups, and the world moves on only when a test steps it, so the
// tests decide what falls within one moment. The two counting helpers look through the whole scene
// for effects and playing sounds.
class HostageLocksTest : public HostageFixture {
protected:
    // Cut effects now in the scene, and how many sit within 0.05 m of `near`.
    static int CutFXCount(Vector3 near, int* closeBy = nullptr) {
        int n = 0, close = 0;
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) {
            // An effect already marked for destruction is on its way out and does not count as
            // present.
            if (t->gameObject()->name() != "CutFX(Clone)" || t->gameObject()->IsDestroyPending()) continue;
            ++n;
            if ((t->position() - near).magnitude() < 0.05f) ++close;
        }
        if (closeBy) *closeBy = close;
        return n;
    }
    static int BreakingSounds() {
        int n = 0;
        for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>())
            if (s->isPlaying() && s->clip() && s->clip()->name().find("sound_broken") != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(HostageLocksTest, OnlyThePlayersBladeCutsALockAndTheRopeIsCutWhereTheStrokeCrossedIt) {
    struct Case {
        const char* name;
        const char* layer;
        bool knife;
        bool cutable;
        bool strokeOnPositiveSide;
        bool lockCut;
        bool ropeCut;
        bool effect;
    };
    // Each row after the first changes one condition. A lock that is not cutable still dies and
    // shows the effect but keeps its rope. A stroke that stays on one side kills the lock, yet
    // cuts no rope and shows no effect.
    const Case cases[] = {
        {"the blade", "Widget", true, true, true, true, true, true},
        {"a collider on another layer", "Default", true, true, true, false, false, false},
        {"a widget collider of no blade", "Widget", false, true, true, false, false, false},
        {"a lock that keeps its rope", "Widget", true, false, true, true, false, true},
        {"a stroke that never reached the lock's far side", "Widget", true, true, false, true, false, false},
    };
    float x = -20;
    for (const Case& c : cases) {
        // The groups of earlier rows stay in the scene, so each new one stands 8 further on, from
        // x = -12 to x = 20, out of reach of the others' blades and effects.
        x += 8;
        game::HostageLockGroup* group = MakeGroup(2, {x, 0, 6});
        game::HostageLock* lock = group->locks.front().get();
        ASSERT_NE(lock, nullptr) << c.name;
        lock->cutable = c.cutable;
        h.Step(3);  // the rope is laid out
        engine::Collider* blade = Blade(c.knife, c.layer);
        const Vector3 at = TriggerPoint(lock);
        if (c.knife) {
            // Both points lie on the negative side of the lock, at x offsets -1.0 and -0.5. The
            // third, at +0.4, is what carries the stroke across it.
            StrokePoints() = {at + Vector3{-1.0f, 0.2f, 0}, at + Vector3{-0.5f, 0.1f, 0}};
            if (c.strokeOnPositiveSide) StrokePoints().push_back(at + Vector3{0.4f, 0, 0});
        }
        // Effects from earlier rows may still be showing, so only the growth in their number is
        // compared. The count close to this lock needs no such care, as the locks of other rows
        // stand far away.
        const int fxBefore = CutFXCount({});
        Touch(blade, at);
        EXPECT_EQ(lock->isDead(), c.lockCut) << c.name;
        EXPECT_EQ(RopeOf(lock)->isCut(), c.ropeCut) << c.name;
        int closeBy = 0;
        EXPECT_EQ(CutFXCount(at + Vector3{0.2f, 0, 0}, &closeBy) - fxBefore, c.effect ? 1 : 0) << c.name;
        EXPECT_EQ(closeBy, c.effect ? 1 : 0) << c.name;
        EXPECT_FALSE(group->isDead()) << c.name;
        // The step after Destroy carries it out, so the next row starts without this blade.
        engine::Object::Destroy(blade->transform()->root()->gameObject());
        h.Step();
    }
}

TEST_F(HostageLocksTest, ALockIsCutOnceAndTellsEveryListenerOnce) {
    game::HostageLockGroup* group = MakeGroup(2);
    game::HostageLock* lock = group->locks.front().get();
    std::vector<std::string> heard;
    // This listener adds to onBeKill while that list is being told, so the telling must cope with
    // a list that grows under it.
    lock->onBeKill.push_back([&](game::HostageLock* l) {
        heard.push_back("first:" + l->gameObject()->name());
        // A listener may subscribe others while it is told; they hear the next cut only.
        l->onBeKill.push_back([&](game::HostageLock*) { heard.push_back("late"); });
    });
    lock->onBeKill.push_back(
        [&](game::HostageLock* l) { heard.push_back("second:" + l->gameObject()->name()); });
    // The second call must tell nobody. If it did, heard would hold both names twice and "late" as
    // well.
    lock->BeKill();
    lock->BeKill();
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Lock0", "second:Lock0"}));
    EXPECT_TRUE(lock->isDead());
    EXPECT_FALSE(group->isDead());
}

TEST_F(HostageLocksTest, TheGroupFreesItsHostageAndEndsItsBlockOnlyWithTheLastLock) {
    game::HostageLockGroup* group = MakeGroup(3);
    ASSERT_EQ(group->locks.size(), 3u);
    game::Hostage* hostage = group->hostage.get();
    // Lock 0 is cut twice on purpose. If the repeat counted as another lock, the third call would
    // free the group of three while lock 2 still held.
    const int cuts[] = {0, 0, 1};
    for (int i : cuts) {
        group->locks[size_t(i)]->BeKill();
        h.Step();
        EXPECT_FALSE(group->isDead());
        EXPECT_FALSE(hostage->rescued());
        EXPECT_EQ(round->state(), game::BlockRound::State_Active);
    }
    group->locks[2]->BeKill();
    h.Step(2);
    EXPECT_TRUE(group->isDead());
    EXPECT_EQ(round->state(), game::BlockRound::State_Die);
    EXPECT_TRUE(hostage->rescued());
    // Freed, it stands on its own feet.
    EXPECT_FALSE(hostage->Rigidbody()->isKinematic());
    EXPECT_FALSE(hostage->capsuleCollider()->isTrigger());
}

TEST_F(HostageLocksTest, LocksCutWithinATenthOfASecondBreakWithOneSound) {
    game::AudioController::instance();
    game::HostageLockGroup* group = MakeGroup(3);
    // Two sounds asked for in the same step give one. After 0.15 s, past the tenth of a second,
    // lock 2 adds its own while the first still plays, so the count is 2.
    group->locks[0]->PlaySliceSound();
    group->locks[1]->PlaySliceSound();
    h.Step();
    EXPECT_EQ(BreakingSounds(), 1);
    h.StepSeconds(0.15);
    group->locks[2]->PlaySliceSound();
    h.Step();
    EXPECT_EQ(BreakingSounds(), 2);
}

TEST_F(HostageLocksTest, AGroupOfALaterRoundStaysHiddenUntilItsRoundStarts) {
    // Put together by hand so that the group hangs below lastRound and is added to it, a round
    // that has not begun.
    GameObject* go = Child("LaterGroup", lastRound->transform(), {0, 0, 6});
    auto* group = go->AddComponent<game::HostageLockGroup>();
    group->hostage = MakeHostage(go->transform(), {0, 0, 6});
    MakeLock("Lock", go->transform(), {0, 1.8f, 6});
    lastRound->Add(group);
    h.StepSeconds(0.1);
    // The test never puts the lock into group->locks itself, so this also checks that the list has
    // been filled.
    ASSERT_EQ(group->locks.size(), 1u);
    EXPECT_FALSE(group->hostage->gameObject()->activeSelf());
    EXPECT_FALSE(group->locks[0]->gameObject()->activeSelf());
    // Called directly in place of the round's start. No step follows, so the hostage and the lock
    // must be shown within the call.
    group->OnActive(true);
    EXPECT_TRUE(group->hostage->gameObject()->activeSelf());
    EXPECT_TRUE(group->locks[0]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hostages_test
