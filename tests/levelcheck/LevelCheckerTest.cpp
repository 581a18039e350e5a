// The level check on small broken levels: each fault is found and named by file and object.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/Application.h"
#include "harness/GameHarness.h"
#include "levelcheck/LevelChecker.h"

namespace game {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(LS_TEST_FIXTURES_DIR) + "/levels/" + name + ".json";
}

// Joins every problem into one text, one per line, so that a failed expectation prints the whole
// list and a single find can search all of it.
std::string AllProblems(const std::vector<LevelProblem>& problems) {
    std::string out;
    for (const LevelProblem& p : problems) out += p.ToString() + "\n";
    return out;
}

TEST(LevelChecker, ASoundLevelHasNoProblems) {
    engine::test::Harness h(engine::test::GameHarnessOptions());
    const auto problems = LevelChecker::CheckFile(Fixture("GoodLevel"));
    EXPECT_TRUE(problems.empty()) << AllProblems(problems);
}

TEST(LevelChecker, EachBrokenLevelIsReportedWithItsFileAndObjectPath) {
    engine::test::Harness h(engine::test::GameHarnessOptions());
    struct Case {
        const char* fixture;
        const char* objectPath;  // "" for the file as a whole
        const char* fragment;
    };
    // Each fixture pairs the object at fault with a piece of the message. For example,
    // RoundsOutOfOrder must blame the object Round1 and say it is "named round 1 but played as
    // round 2".
    const Case cases[] = {
        {"RoundWithoutBlocks", "Battle/BattleController/Logic/Round2", "the round has no block"},
        {"MissingTemplate", "Battle/BattleController/Logic/Round2/CubeWall", "Scene/Battle/Props/NoSuchWall"},
        {"OverlappingBlocks", "Battle/BattleController/Logic/Round2/BrickWall",
         "overlaps Battle/BattleController/Logic/Round2/CubeWall"},
        // A character's model is made when it wakes: its body's capsule still counts.
        {"SoldierInAWall", "Battle/BattleController/Logic/Round1/Soldier",
         "overlaps Battle/BattleController/Logic/Round1/BoxesWall"},
        {"RoundsOutOfOrder", "Battle/BattleController/Logic/Round1", "named round 1 but played as round 2"},
        {"NoGoal", "", "no goal"},
        {"BlockOnWrongLayer", "Battle/BattleController/Logic/Round1/Crates/Crate",
         "needs the layer \"Block\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The path is kept in a variable because the same string is passed to CheckFile and later
        // compared with each problem's file.
        const std::string file = Fixture(c.fixture);
        const auto problems = LevelChecker::CheckFile(file);
        bool found = false;
        for (const LevelProblem& p : problems) {
            // This holds for every reported problem, not just the expected one: each must carry
            // the path exactly as it was given to CheckFile.
            EXPECT_EQ(p.file, file);
            // Path and text must match within the same problem. Further problems in the list do
            // not fail the case, since one fault may bring others with it.
            if (p.objectPath == c.objectPath && p.what.find(c.fragment) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << AllProblems(problems);
    }
}

TEST(LevelChecker, AFileThatIsNotALevelSaysSoInsteadOfFailingLater) {
    engine::test::Harness h(engine::test::GameHarnessOptions());
    struct Case {
        const char* path;
        const char* fragment;
    };
    const std::string scenes = engine::Application::dataPath() + "/scenes/";
    // Case keeps bare char pointers, so these strings must be named locals that outlive the table.
    // A temporary passed through c_str() would leave a dangling pointer.
    const std::string missing = Fixture("NoSuchLevel");
    const std::string gallery = scenes + "UIGallery.json";
    const Case cases[] = {
        {missing.c_str(), "NoSuchLevel"},
        {gallery.c_str(), "no battle controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto problems = LevelChecker::CheckFile(c.path);
        // A fatal check, so an empty list ends the test here and later cases do not run.
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(AllProblems(problems).find(c.fragment), std::string::npos) << AllProblems(problems);
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(LevelChecker, FindsTheLevelScenesInLevelOrder) {
    const std::string dir = engine::test::MakeTempDir();
    std::filesystem::create_directories(dir + "/scenes");
    // Sorted as text, Level10 would come before Level2, so the order shows that the numbers are
    // compared. The other names must be left out: no number, a minus sign, an extra extension, a
    // letter after the digits, a prefix, and 99999999999, which is too large for a 32-bit integer.
    for (const char* name : {"Level10.json", "Level2.json", "Level1.json", "Level.json", "Level-3.json",
                             "Level4.json.bak", "Level5a.json", "MyLevel6.json", "Level99999999999.json"})
        std::ofstream(dir + "/scenes/" + name) << "{}";
    std::vector<std::string> names;
    // LevelFiles takes the folder that contains "scenes", not "scenes" itself. Only the file names
    // are compared, because the temporary folder's path differs between runs.
    for (const std::string& path : LevelChecker::LevelFiles(dir))
        names.push_back(std::filesystem::path(path).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Level1.json", "Level2.json", "Level10.json"}));
    engine::test::RemoveDir(dir);
}

}  // namespace
}  // namespace game
