// The battle sandbox as a program run: the scene dump of a frame in the middle of the battle
// shows the controller, its rounds in order and their blocks, some of them already killed.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "harness/Harness.h"
#include "harness/RunProgram.h"

namespace {

using engine::test::RunProgram;
using engine::test::RunResult;

// Returns a pointer into the given JSON, or null when the object has no such component. The
// pointer is good only while that JSON lives, so the dump must outlast it.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

class SandboxRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { dir = engine::test::MakeTempDir("ls-sandbox-"); }
    void TearDown() override { engine::test::RemoveDir(dir); }
    std::string dir;
};

TEST_P(SandboxRunTest, TheDumpOfFrame300ShowsTheBattleUnderWay) {
    const std::string out = dir + "/out.json";
    // The dump and the program's data share the temporary folder, so TearDown removes both.
    const RunResult r =
        RunProgram(std::string(GetParam()) + " --scene BattleSandbox --frames 600 --dump-scene " + out +
                   " --at-frame 300 --data-dir " + dir + " --size 270x480");
    // Comes before the exit code check, so that a machine without a GL context skips the test and
    // does not fail it.
    if (r.out.find("GL context") != std::string::npos) GTEST_SKIP() << "no GL here: " << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::ifstream in(out);
    // With exceptions off, an empty or broken file gives a discarded value and not a throw, which
    // the next assertion can report.
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(dump.is_discarded()) << "the dump is valid JSON";
    EXPECT_EQ(dump["frame"], 300);
    ASSERT_FALSE(dump["scenes"].empty());
    const nlohmann::json& scene = dump["scenes"][0];
    EXPECT_EQ(scene["name"], "BattleSandbox");

    bool controller = false;
    int rounds = 0, blocks = 0, killed = 0;
    for (const auto& o : scene["objects"]) {
        if (const auto* c = Component(o, "MBattleController")) {
            controller = true;
            EXPECT_EQ(o["path"], "Battle/BattleController");
            EXPECT_EQ((*c)["fields"]["m_LogicItemsParent"], "Battle/BattleController/Logic");
            EXPECT_NE(Component(o, "AchievedBattleResultChecker"), nullptr)
                << "installed by the initialisation";
        }
        if (const auto* c = Component(o, "BlockRound")) {
            // The running count is also the index the next round must carry, so this checks order
            // as well as number: the first one found must be 0 and the third must be 2 and last.
            EXPECT_EQ((*c)["fields"]["round"], rounds) << o["path"];
            EXPECT_EQ((*c)["fields"]["isLastRound"], rounds == 2) << o["path"];
            ++rounds;
        }
        if (Component(o, "SandboxBlock")) {
            ++blocks;
            EXPECT_EQ(o["layer"], "Enemy");
            EXPECT_EQ(o["position"].size(), 3u);
            // A killed block stays in the scene with its mesh renderer disabled, so that flag is
            // how deaths are counted from the dump.
            if (const auto* mr = Component(o, "MeshRenderer"); mr && (*mr)["fields"]["enabled"] == false)
                ++killed;
        }
    }
    EXPECT_TRUE(controller);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(blocks, 10);
    EXPECT_GT(killed, 3) << "the first round is cleared by frame 300";
    EXPECT_LT(killed, 10) << "and the battle is not over yet";
}

// Adding 2 skips the leading dashes, which a test name may not contain: "--headless" becomes
// "headless".
INSTANTIATE_TEST_SUITE_P(Modes, SandboxRunTest, ::testing::Values("--headless", "--offscreen"),
                         [](const auto& info) { return std::string(info.param + 2); });

}  // namespace
