// The battle controller with its rounds and blocks: states, round order, scoring and moving
// on, the every-tenth-frame end check, the revive start round and the layer lookups.
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/BattleResultChecker.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/sandbox/SandboxBlock.h"
#include "engine/core/ProjectSettings.h"

namespace {

using battletest::BattleTest;
using game::BlockRound;
using game::MBattleController;

TEST_F(BattleTest, StatesAndWhatEachAllows) {
    Build({2, 2});
    harness->Step(3);
    EXPECT_FALSE(controller->GameStarted());
    EXPECT_EQ(controller->time(), 0.0f) << "the battle clock stands still before the start";
    EXPECT_EQ(controller->frameCount(), 0);
    // The 25 steps cross at least two multiples of ten, the frames on which the end is looked for,
    // so a check that ignored the state would end the battle here.
    controller->win = true;
    harness->Step(25);
    EXPECT_EQ(controller->state(), MBattleController::State_NotStarted) << "never ends before the start";
    // Lowered before the start, because a flag still raised would end the battle at the next tenth
    // frame.
    controller->win = false;

    controller->GameStart();
    EXPECT_TRUE(controller->GamePlaying());
    EXPECT_EQ(listener->starts, 1);
    for (auto* b : blocks[0]) {
        EXPECT_EQ(b->activations(), 1);
        EXPECT_FALSE(b->activatedByMovingOn()) << "the first round is reached without moving on";
    }
    for (auto* b : blocks[1]) EXPECT_EQ(b->activations(), 0);
    harness->Step(30);
    EXPECT_EQ(controller->frameCount(), 30);
    // Thirty steps make half a second, so one harness step is 1/60 s of battle time, and the 28
    // steps before the start add nothing to it.
    EXPECT_NEAR(controller->time(), 0.5f, 1e-3f);

    controller->fail = true;
    // Any ten consecutive frames contain a multiple of ten, so the end check has run whatever
    // frame this begins on.
    harness->Step(10);
    ASSERT_TRUE(controller->gameEnd());
    const int round = controller->curRoundIndex();
    controller->NextRound();
    EXPECT_EQ(controller->curRoundIndex(), round) << "no moving on after the end";
}

TEST_F(BattleTest, RoundsAreCollectedInHierarchyOrderWithTheirActiveBlocks) {
    // InitBattle is held back so that the tree can be changed first; the rounds collect their
    // blocks while it runs, so a later change would not show in the lists compared below.
    Build({3, 1, 2}, /*initialise=*/false);
    blocks[0][1]->gameObject()->SetActive(false);
    // A block deeper in the tree still belongs to its round.
    engine::GameObject* nested = engine::GameObject::Create("Nested");
    nested->transform()->SetParent(blocks[2][0]->transform(), false);
    auto* deep = nested->AddComponent<game::SandboxBlock>();
    InitBattle();

    ASSERT_EQ(controller->rounds().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        BlockRound* r = controller->rounds()[static_cast<size_t>(i)].get();
        EXPECT_EQ(r, rounds[static_cast<size_t>(i)]);
        EXPECT_EQ(r->round, i);
        EXPECT_EQ(r->isLastRound, i == 2);
        // Round 0 is the active one because the fixture resets s_InitRound to 0 before each test.
        EXPECT_EQ(r->state(), i == 0 ? BlockRound::State_Active : BlockRound::State_Disactive);
    }
    const std::vector<game::Block*> first = rounds[0]->enemies();
    EXPECT_EQ(first, (std::vector<game::Block*>{blocks[0][0], blocks[0][2]}))
        << "inactive blocks are left out";
    // The order is depth first: the nested block comes right after its parent blocks[2][0] and
    // before that parent's sibling blocks[2][1].
    EXPECT_EQ(rounds[2]->enemies(), (std::vector<game::Block*>{blocks[2][0], deep, blocks[2][1]}));
    for (auto* b : rounds[2]->enemies()) {
        EXPECT_EQ(b->round(), 2);
        EXPECT_TRUE(static_cast<game::SandboxBlock*>(b)->initialised());
    }
    EXPECT_NE(controller->battleResultChecker(), nullptr);
}

TEST_F(BattleTest, ARoundWhoseBlocksDieTogetherFinishesOnceAndMovesOnHalfASecondLater) {
    Build({2, 1, 1});
    controller->GameStart();
    harness->Step();
    // Both blocks die with no frame between them, and the state is read without a step, so the
    // round has to finish inside the Kill calls.
    for (auto* b : blocks[0]) b->Kill();
    EXPECT_EQ(rounds[0]->state(), BlockRound::State_Die);
    // The second report found the round done: only one NextRound is on its way.
    harness->StepSeconds(0.45);
    // The wait is bracketed from both sides: at 0.45 s the battle is still in round 0, and at 0.55
    // s it has moved on.
    EXPECT_EQ(controller->curRoundIndex(), 0);
    harness->StepSeconds(0.1);
    EXPECT_EQ(controller->curRoundIndex(), 1);
    EXPECT_EQ(blocks[1][0]->activations(), 1);
    EXPECT_TRUE(blocks[1][0]->activatedByMovingOn());
    // A second NextRound left over from the double report would come due within these two seconds
    // and carry the index to 2. The third round is built so that such a step would be visible.
    harness->StepSeconds(2);
    EXPECT_EQ(controller->curRoundIndex(), 1) << "round 0 scored once";
}

TEST_F(BattleTest, TheRoundFinishesAtItsLastDeathAndWaitsItsOwnDelay) {
    struct Case {
        float delay;
        double before, after;
    };
    // The two checkpoints lie 0.05 s either side of the delay, counted from the second death. With
    // a delay of 1.2 s the battle is in round 0 at 1.15 s and in round 1 at 1.25 s. A zero delay
    // has no earlier side, so that row is checked only at 0.05 s.
    for (const Case& c : {Case{0.5f, 0.45, 0.55}, Case{1.2f, 1.15, 1.25}, Case{0.0f, 0.0, 0.05}}) {
        Fresh();
        Build({2, 1});
        rounds[0]->delayGoNextTime = c.delay;
        controller->GameStart();
        harness->Step();
        blocks[0][0]->Kill();
        // This gap tells the two deaths apart. If the wait ran from the first one, a 0.5 s delay
        // would end 0.3 s after the second death and the check at 0.45 s would fail.
        harness->StepSeconds(0.2);
        EXPECT_EQ(rounds[0]->state(), BlockRound::State_Active) << "one block is still alive";
        blocks[0][1]->Kill();
        if (c.before > 0) {
            harness->StepSeconds(c.before);
            EXPECT_EQ(controller->curRoundIndex(), 0) << "delay " << c.delay;
        }
        harness->StepSeconds(c.after - c.before);
        EXPECT_EQ(controller->curRoundIndex(), 1) << "delay " << c.delay;
    }
}

TEST_F(BattleTest, DestroyedBlocksAndForcedDeathsDoNotHoldARoundUp) {
    Build({2, 1});
    controller->GameStart();
    harness->Step();
    blocks[0][0]->Kill();
    engine::Object::Destroy(blocks[0][1]->gameObject());
    // No report: the periodic check (once a second) finds the round done.
    harness->StepSeconds(1.1);
    EXPECT_EQ(rounds[0]->state(), BlockRound::State_Die);

    rounds[1]->SetAllEnemyDie();
    // Long enough for the half-second wait to run out, whatever moment within the last 1.1 s the
    // periodic check found round 0 done.
    harness->StepSeconds(0.6);
    ASSERT_EQ(controller->curRoundIndex(), 1);
    // Longer than the one-second period, so a periodic check falls inside this span wherever in
    // its cycle it begins.
    harness->StepSeconds(1.1);
    EXPECT_EQ(rounds[1]->state(), BlockRound::State_Die);
}

TEST_F(BattleTest, TheLastRoundIsActivatedAgainAndScoresAgainUntilTheEnd) {
    Build({1});
    controller->GameStart();
    harness->Step();
    blocks[0][0]->Kill();
    // Past the half-second wait. With no round after this one the index stays at 0 and the same
    // round starts over, which takes the block's count from 1 to 2.
    harness->StepSeconds(0.6);
    EXPECT_EQ(controller->curRoundIndex(), 0);
    EXPECT_EQ(rounds[0]->state(), BlockRound::State_Active) << "re-activated";
    EXPECT_EQ(blocks[0][0]->activations(), 2);
    // No further Kill is made, so no death report can finish the round again. Up to one second
    // until the periodic check plus the half-second wait is 1.5 s, which fits in this span.
    harness->StepSeconds(1.7);
    EXPECT_EQ(blocks[0][0]->activations(), 3) << "the periodic check finished it again";
}

TEST_F(BattleTest, ReviveStartsAtTheGivenRoundAndConsumesIt) {
    // Has to be set before Build, whose InitBattle reads this static and puts it back to 0, so
    // that one revive does not shift the start of the next battle too.
    MBattleController::s_InitRound = 2;
    Build({1, 1, 1, 1});
    EXPECT_EQ(MBattleController::s_InitRound, 0);
    EXPECT_EQ(controller->curRoundIndex(), 2);
    EXPECT_EQ(controller->curRound(), rounds[2]);
    EXPECT_FALSE(rounds[0]->gameObject()->activeSelf());
    EXPECT_FALSE(rounds[1]->gameObject()->activeSelf());
    EXPECT_TRUE(rounds[2]->gameObject()->activeSelf());
    harness->Step();
    // Rounds ahead are approached from behind, the start round's marker stays.
    const engine::Vector3 start = rounds[2]->playerPos->position();
    // Round 3 stands at z 40 with its marker 3 behind, which is 37; one more unit back gives 36.
    // The start round's marker keeps its plain 30 - 3 = 27.
    const engine::Vector3 ahead = rounds[3]->playerPos->position();
    EXPECT_NEAR(start.z, 30 - 3, 1e-4f);
    EXPECT_NEAR(ahead.z, 40 - 3 - 1, 1e-4f);
    EXPECT_FALSE(rounds[3]->playerPos->gameObject()->activeSelf()) << "markers are hidden";
    controller->GameStart();
    EXPECT_EQ(blocks[2][0]->activations(), 1);
    EXPECT_EQ(blocks[0][0]->activations(), 0);
}

TEST_F(BattleTest, TheEndIsNoticedOnTheNextTenthFrameAndToldOnce) {
    struct Case {
        bool win, fail;
        int setAtOffset;  // frame number modulo 10 when the flag is raised
    };
    // The offsets cover both edges. A flag raised at offset 9 is seen one frame later; one raised
    // at offset 0 waits the full ten, because the check for that frame has already gone by.
    for (const Case& c :
         {Case{true, false, 1}, Case{false, true, 9}, Case{true, true, 0}, Case{false, true, 5}}) {
        Fresh();
        Build({1});
        controller->GameStart();
        StepToFrameEnding(c.setAtOffset);
        const int raisedAt = engine::Time::frameCount();
        controller->win = c.win;
        controller->fail = c.fail;
        // Thirty steps pass three tenth frames, so an end that was told again at each check would
        // leave more than one call.
        harness->Step(30);
        ASSERT_EQ(listener->ends, 1) << c.win << c.fail;
        EXPECT_EQ(listener->endFrame % 10, 0);
        EXPECT_GT(listener->endFrame, raisedAt);
        EXPECT_LE(listener->endFrame - raisedAt, 10);
        EXPECT_EQ(listener->last.win, c.win) << "both raised counts as won";
        // A lost battle reports three stars as well, so the star count does not tell a win from a
        // loss; level and map are those of the fixture's record.
        EXPECT_EQ(listener->last.star, 3);
        EXPECT_EQ(listener->last.level, 3);
        EXPECT_EQ(listener->last.mapId, 2);
    }
}

TEST_F(BattleTest, OnlyThisGamesListenerIsKept) {
    Build({1});
    EXPECT_EQ(controller->battleListener(), listener);
    auto* plain = controller->gameObject()->AddComponent<battletest::PlainViewDouble>();
    // This view does not implement IMBattleController. Setting it leaves it unregistered and also
    // drops the listener held before, so the controller ends up with none.
    controller->SetBattleListener(plain);
    EXPECT_EQ(controller->battleListener(), nullptr);
    controller->SetBattleListener(listener);
    // Nothing unregisters the listener here, so the controller must notice by itself that the
    // object is gone and not hand out the old pointer.
    engine::Object::Destroy(listener);
    harness->Step();
    EXPECT_EQ(controller->battleListener(), nullptr) << "a destroyed listener reads as none";
    controller->GameStart();  // tells nobody, and does not fail
    EXPECT_TRUE(controller->GamePlaying());

    // A listener that is not an object cannot be held weakly: refused, not kept dangling.
    class NotAComponent : public game::IMBattleController {
        void OnBattleStart() override {}
        void AddNumInfo(int, engine::Transform*, engine::Vector3, bool, engine::Vector3, bool) override {}
        void OnBattleEnd(const game::BattleResult&) override {}
        void HidePlayerInfo(game::RoleEntity*) override {}
        void OnTimeOut() override {}
        void OnTriggerBoss() override {}
    } loose;
    controller->SetBattleListener(&loose);
    EXPECT_EQ(controller->battleListener(), nullptr);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "a listener must be a component"));
}

TEST_F(BattleTest, AMissingRecordIsLoggedAndBuildsNothing) {
    Build({2}, /*initialise=*/false);
    controller->InitBattle(nullptr, 1, nullptr);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "battle null"));
    EXPECT_TRUE(controller->rounds().empty());
    // No checker is installed without a record, so battleFinished below also has to give an answer
    // with none present.
    EXPECT_EQ(controller->battleResultChecker(), nullptr);
    EXPECT_FALSE(controller->battleFinished());
}

TEST_F(BattleTest, LevelComesFromTheMapWhenTheRecordHasNone) {
    struct Case {
        int level, mapId, expectedLevel;
    };
    // A level of zero or less gives way to the map id: level 0 on map 3 becomes 3 and -1 on map 2
    // becomes 2, while 5 on map 3 stays 5. With both at 0 the level is 0.
    for (const Case& c : {Case{5, 3, 5}, Case{0, 3, 3}, Case{-1, 2, 2}, Case{0, 0, 0}}) {
        Build({1}, false);
        game::GameBattleData record;
        record.level = c.level;
        record.mapId = c.mapId;
        controller->InitBattle(&record, 7, nullptr);
        EXPECT_EQ(controller->level(), c.expectedLevel) << c.level << "/" << c.mapId;
        EXPECT_EQ(controller->mapId(), c.mapId);
        EXPECT_EQ(controller->myPlayerId(), 7);
        // Runs at the end of the row because SetUp has already prepared the first one. Without it
        // the next Build would add a second battle to the same engine and append to the old rounds
        // and blocks.
        Fresh();
    }
}

TEST_F(BattleTest, LayersAreLookedUpByNameOnEveryCall) {
    struct Case {
        const char* name;
        int (*index)();
        int mask;  // 0: the engine's layer-mask type, compared through `maskOf`
        engine::LayerMask (*maskOf)();
    };
    // The first three layers give their mask as a plain int, taken once while this table is built.
    // The others return a LayerMask and are called in the loop through maskOf; a null maskOf
    // selects the stored int.
    const Case cases[] = {
        {"Default", &MBattleController::layerDefault, MBattleController::layerDefaultMask(), nullptr},
        {"TransparentFX", &MBattleController::layerTransparentFX, MBattleController::layerTransparentFXMask(),
         nullptr},
        {"Ignore Raycast", &MBattleController::layerIgnoreRaycast,
         MBattleController::layerIgnoreRaycastMask(), nullptr},
        {"Widget", &MBattleController::layerWidget, 0, &MBattleController::LayerWidgetMask},
        {"Block", &MBattleController::layerBlock, 0, &MBattleController::layerBlockMask},
        {"Plane1", &MBattleController::layerPlane, 0, &MBattleController::layerPlaneMask},
        {"Plane2", &MBattleController::layerPlane2, 0, &MBattleController::layerPlane2Mask},
        {"Ground", &MBattleController::layerGround, 0, &MBattleController::layerGroundMask},
        {"Player", &MBattleController::layerPlayer, 0, &MBattleController::layerPlayerMask},
        {"Enemy", &MBattleController::layerEnemy, 0, &MBattleController::layerEnemyMask},
        {"Voxels", &MBattleController::layerVoxels, 0, &MBattleController::layerVoxelsMask},
        {"Inetract", &MBattleController::layerInetract, 0, &MBattleController::layerInetractMask},
        {"Boss", &MBattleController::layerBoss, 0, &MBattleController::layerBossMask},
    };
    for (const Case& c : cases) {
        const int expected = engine::LayerMask::NameToLayer(c.name);
        // Stops the test for an unknown name, whose index is -1, because shifting by a negative
        // count below would be undefined.
        ASSERT_GE(expected, 0) << c.name << " is a layer of the project";
        EXPECT_EQ(c.index(), expected) << c.name;
        const int mask = c.maskOf ? c.maskOf().value : c.mask;
        // A mask is the single bit of its layer: index 8, for example, gives 1 << 8 = 256.
        EXPECT_EQ(mask, 1 << expected) << c.name;
    }
    // Renaming a layer is seen at the next call.
    auto& names = engine::ProjectSettings::Get().layerNames;
    const int widget = MBattleController::layerWidget();
    // Kept so that the live project settings, edited in place here, can be put back at the end.
    const std::string saved = names[static_cast<size_t>(widget)];
    names[static_cast<size_t>(widget)] = "Renamed";
    EXPECT_EQ(MBattleController::layerWidget(), -1);
    // An unknown name gives an empty mask, which matches no layer, and not a shift by -1.
    EXPECT_EQ(MBattleController::LayerWidgetMask().value, 0);
    names[static_cast<size_t>(widget)] = saved;
}

// The expected values are what adding 0.5 and dropping the fraction gives: 2.49 becomes 2.99 and
// then 2, while 2.5 becomes 3. Below zero this differs from usual rounding: -1.6 becomes -1.1 and
// then -1, not -2. No engine is needed for it, so this is a plain TEST.
TEST(BattleResultChecker, RoundsHalfUpAndTruncatesTowardZero) {
    struct Case {
        float f;
        int expected;
    };
    for (const Case& c :
         {Case{2.5f, 3}, Case{2.49f, 2}, Case{-0.7f, 0}, Case{0, 0}, Case{-1.6f, -1}, Case{9.99f, 10}})
        EXPECT_EQ(game::BattleResultChecker::Round(c.f), c.expected) << c.f;
}

}  // namespace
