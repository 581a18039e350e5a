// The hostage gallery as a program run with its scripted slashes: the winning run fells the
// sleeping guard and frees all three hostages (every group dead, every hostage rescued); the
// losing run lets the hung hostage fall, which kills the player. Either way the log holds only
// the lines the run should write.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "harness/Harness.h"
#include "harness/RunProgram.h"

namespace {

using engine::test::RunProgram;
using engine::test::RunResult;

// Runs the program headless once for each row of a table, then judges it by two outputs: the log
// it printed and a JSON dump of the scene taken near the end. The log is read first and must hold
// only known error lines. The dump is then walked as a tree of objects, counting groups, hostages
// and the guard's state by component type. Those counts must match the numbers in the row.
struct ScriptedRun {
    const char* name;
    const char* input;
    int deadGroups;
    int rescued;
    bool playerDies;
};

TEST(HostageGalleryRun, TheWinningRunFreesEveryHostageAndTheLosingRunLoses) {
    const ScriptedRun runs[] = {
        {"win", "HostageGallery", 3, 3, false},
        {"lose", "HostageGalleryLose", 2, 2, true},
    };
    // Every error line a run may write, by the start of its text.
    const std::vector<std::string> expected = {"Sleeper ReceiveDeadlyDamage",
                                               "character OnSliceFinished",
                                               "enemy on sliced",
                                               "Hostage ReceiveDeadlyDamage",
                                               "Hostage die begin",
                                               "Player ReceiveDeadlyDamage",
                                               "Player die begin"};
    for (const ScriptedRun& run : runs) {
        SCOPED_TRACE(run.name);
        const std::string dir = engine::test::MakeTempDir("ls-hostage-gallery-");
        const std::string out = dir + "/out.json";
        // Both rows load the same scene and differ only in the input script. The dump is taken at
        // frame 790 of 800, before the run ends, and each run gets a fresh directory for its data.
        const RunResult r = RunProgram(
            std::string("--headless --scene HostageGallery --frames 800 --input ") + LS_SOURCE_DIR +
            "/assets/input/" + run.input + ".json --dump-scene " + out + " --at-frame 790 --data-dir " + dir);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        bool playerDied = false;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            // The tag may stand anywhere in the line. It is eight characters long with its space,
            // so the text starts at at + 8.
            const size_t at = line.find("[error] ");
            if (at == std::string::npos) continue;
            const std::string text = line.substr(at + 8);
            bool known = false;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. An expected line need not appear; an unexpected one fails.
            for (const std::string& e : expected) known = known || text.rfind(e, 0) == 0;
            EXPECT_TRUE(known) << line;
            playerDied = playerDied || text.rfind("Player die begin", 0) == 0;
        }
        EXPECT_EQ(playerDied, run.playerDies);

        std::ifstream in(out);
        // Without exceptions an unreadable dump becomes a discarded value, so the directory is
        // removed before the ASSERT can leave the test.
        nlohmann::json dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        engine::test::RemoveDir(dir);
        ASSERT_FALSE(dump.is_discarded());
        int groups = 0, deadGroups = 0, hostages = 0, rescued = 0;
        bool guardDead = false;
        // A std::function, so that the lambda can call itself for children at any depth. A field
        // absent from the dump reads as false.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            for (const auto& c : o["components"]) {
                const std::string type = c["type"];
                if (type == "HostageLockGroup") {
                    ++groups;
                    if (c["fields"].value("isDead", false)) ++deadGroups;
                }
                if (type == "SleepEnemy") guardDead = c["fields"].value("isDead", false);
                if (type == "Hostage") {
                    ++hostages;
                    if (c["fields"].value("rescued", false)) ++rescued;
                }
            }
            if (o.contains("children"))
                for (const auto& ch : o["children"]) walk(ch);
        };
        for (const auto& o : dump["scenes"][0]["objects"]) walk(o);
        // These three checks hold for both rows. Only the two counts below differ: 3 and 3 for the
        // win, 2 and 2 for the loss.
        EXPECT_EQ(groups, 3);
        EXPECT_EQ(hostages, 3);
        EXPECT_TRUE(guardDead);
        EXPECT_EQ(deadGroups, run.deadGroups);
        EXPECT_EQ(rescued, run.rescued);
    }
}

}  // namespace
