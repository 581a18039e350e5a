// The enemy gallery as a program run with its scripted slashes: afterwards every enemy of every
// round is dead, and the log holds no error but the lines the enemies and blades write.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "harness/Harness.h"
#include "harness/RunProgram.h"

namespace {

using engine::test::RunProgram;
using engine::test::RunResult;

// Runs the gallery scene in a child process with recorded input, then judges it twice: by the
// error lines in its output and by the scene dump it wrote. Expected() lets an error line pass if
// it contains one of a few known fragments. The dump is taken at frame 890 of 900 and walked
// recursively to count soldiers and dead ones.
bool Expected(const std::string& line) {
    // Error-level lines the game writes on purpose.
    for (const char* own : {"ReceiveDamage:", "ReceiveDeadlyDamage", "character OnSliceFinished",
                            "enemy on sliced", "die begin", "barrel explosion"})
        if (line.find(own) != std::string::npos) return true;
    return false;
}

TEST(EnemyGalleryRun, EveryEnemyOfEveryRoundDies) {
    const std::string dir = engine::test::MakeTempDir("ls-enemy-gallery-");
    const std::string out = dir + "/out.json";
    const RunResult r = RunProgram(std::string("--headless --scene EnemyGallery --frames 900 --input ") +
                                   LS_SOURCE_DIR + "/assets/input/EnemyGallery.json --dump-scene " + out +
                                   " --at-frame 890 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error]") != std::string::npos) {
            EXPECT_TRUE(Expected(line)) << line;
        }

    std::ifstream in(out);
    // With exceptions off, a missing or broken dump gives a discarded value, so the folder is
    // still removed before the assertion below can leave the test.
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    engine::test::RemoveDir(dir);
    ASSERT_FALSE(dump.is_discarded());
    int enemies = 0, dead = 0;
    // A std::function rather than auto, because the lambda calls itself for the children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o["components"]) {
            const std::string type = c["type"];
            if (type == "NormalEnemy") {
                ++enemies;
                // A soldier without an isDead field counts as alive.
                if (c["fields"].value("isDead", false))
                    ++dead;
                else
                    ADD_FAILURE() << o["path"] << " is alive";
            }
        }
        if (o.contains("children"))
            for (const auto& ch : o["children"]) walk(ch);
    };
    for (const auto& o : dump["scenes"][0]["objects"]) walk(o);
    // Without a minimum, a dump holding no soldiers would pass as 0 dead of 0.
    EXPECT_GE(enemies, 3);
    EXPECT_EQ(dead, enemies);
}

}  // namespace
