// The blade gallery as a program run with its three scripted strokes: afterwards the props
// and the soldier lie in pieces, the enemy blade is gone after the clash, and the log holds no
// error but the sliced characters' own lines; the soldier's role is dead.
#include <fstream>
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

TEST(BladeGalleryRun, ThreeStrokesLeavePiecesAndNoEnemyBlade) {
    const std::string dir = engine::test::MakeTempDir("ls-blade-gallery-");
    const std::string out = dir + "/out.json";
    const RunResult r = RunProgram(std::string("--headless --scene BladeGallery --frames 260 --input ") +
                                   LS_SOURCE_DIR + "/assets/input/BladeGallery.json --dump-scene " + out +
                                   " --at-frame 250 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error]") != std::string::npos) {
            const bool own = line.find("character OnSliceFinished") != std::string::npos ||
                             line.find("enemy on sliced") != std::string::npos ||
                             line.find("Soldier ReceiveDeadlyDamage") != std::string::npos;
            EXPECT_TRUE(own) << line;
        }

    std::ifstream in(out);
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    engine::test::RemoveDir(dir);
    ASSERT_FALSE(dump.is_discarded());
    int crates = 0, soldier = 0;
    bool enemyBlade = false, soldierDead = false;
    for (const auto& o : dump["scenes"][0]["objects"]) {
        const std::string path = o["path"];
        const bool piece =
            path.find("(negative)") != std::string::npos || path.find("(positive)") != std::string::npos;
        if (piece && path.find("Crate") != std::string::npos && o["activeInHierarchy"] == true) ++crates;
        if (piece && path.find("Soldier") != std::string::npos && o["activeInHierarchy"] == true) ++soldier;
        if (path.find("EnemyBlade") != std::string::npos) enemyBlade = true;
        for (const auto& c : o["components"])
            if (c["type"] == "NormalEnemy") soldierDead = c["fields"].value("isDead", false);
    }
    EXPECT_GE(crates, 4) << "both crates in two pieces at least";
    EXPECT_GE(soldier, 2);
    EXPECT_FALSE(enemyBlade) << "destroyed by the clash";
    EXPECT_TRUE(soldierDead);
}

}  // namespace
