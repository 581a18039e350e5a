// The prop gallery as a program run with its scripted slashes: afterwards every wall of every
// round is dead and the tree is cut, and the log holds no error but the tree's own line.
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

// The slashes come from the input file; the outcome is read from the log and from a JSON dump of
// the scene, asked for at frame 510, ten before the run ends.
TEST(PropGalleryRun, EveryWallFallsAndTheTreeIsCut) {
    const std::string dir = engine::test::MakeTempDir("ls-prop-gallery-");
    const std::string out = dir + "/out.json";
    const RunResult r = RunProgram(std::string("--headless --scene PropGallery --frames 520 --input ") +
                                   LS_SOURCE_DIR + "/assets/input/PropGallery.json --dump-scene " + out +
                                   " --at-frame 510 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    // Errors are only limited, not required: a log without the tree's line passes here too.
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error]") != std::string::npos) {
            EXPECT_NE(line.find("tree on slice"), std::string::npos) << line;
        }

    std::ifstream in(out);
    // With exceptions off, a missing or broken dump gives a discarded value, so the directory can
    // be removed before the check below ends the test.
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    engine::test::RemoveDir(dir);
    ASSERT_FALSE(dump.is_discarded());
    int walls = 0, deadWalls = 0;
    bool treeCut = false;
    // A std::function, so that the lambda can call itself for the children. A field that is absent
    // counts as not dead.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o["components"]) {
            const std::string type = c["type"];
            if (type == "BoxesWall" || type == "Wall") {
                ++walls;
                if (c["fields"].value("isDead", false)) ++deadWalls;
            }
            if (type == "Tree") treeCut = c["fields"].value("dead", false);
        }
        if (o.contains("children"))
            for (const auto& ch : o["children"]) walk(ch);
    };
    for (const auto& o : dump["scenes"][0]["objects"]) walk(o);
    // The count is fixed as well, since deadWalls == walls would also hold for a scene with no
    // walls.
    EXPECT_EQ(walls, 3);
    EXPECT_EQ(deadWalls, walls);
    EXPECT_TRUE(treeCut);
}

}  // namespace
