// The slicing gallery as a program run: every piece its knives cut, and the pieces of pieces,
// stay on the ground. Slivers pushed about in the pile once sank through a thin ground and
// fell for ever.
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "harness/Harness.h"
#include "harness/RunProgram.h"

namespace {

TEST(SliceGalleryRun, EveryPieceStaysOnTheGround) {
    const std::string dir = engine::test::MakeTempDir("ls-slice-gallery-");
    const std::string out = dir + "/out.json";
    // The knives are done after a few seconds; a piece that sank is far below by the end.
    const engine::test::RunResult r = engine::test::RunProgram(
        "--headless --scene SliceGallery --frames 900 --dump-scene " + out + " --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::ifstream in(out);
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    engine::test::RemoveDir(dir);
    ASSERT_FALSE(dump.is_discarded());
    int pieces = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o["components"])
            if ((c["type"] == "Sliceable" || c["type"] == "CharacterSlicer") &&
                o.value("activeInHierarchy", false) &&
                o["path"].get<std::string>().find(')') != std::string::npos) {
                ++pieces;
                // A piece's origin is its first source's, within a metre of what it draws.
                EXPECT_GT(o["position"][1].get<double>(), -1.0) << o["path"] << " fell through the ground";
            }
        if (o.contains("children"))
            for (const auto& ch : o["children"]) walk(ch);
    };
    for (const auto& o : dump["scenes"][0]["objects"]) walk(o);
    EXPECT_GE(pieces, 10) << "every shape is cut, some pieces again";
}

}  // namespace
