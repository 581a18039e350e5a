// Whole games played by the bot, as processes: what it records replays to the same end.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/RunProgram.h"

namespace {

using engine::test::RunProgram;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "lightstroke: N frames, S simulated seconds"
std::string SummaryLine(const std::string& out) {
    const size_t at = out.rfind("lightstroke: ");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST(BotGame, ARecordedBotGameReplaysToTheSameEnd) {
    const std::string dir = engine::test::MakeTempDir();
    // The game's own random numbers must repeat too.
    const std::string common = " --headless --scene PropGallery --frames 900 --seed 5";
    const auto played = RunProgram("--autoplay --record " + dir + "/run.json --dump-scene " + dir +
                                   "/played.json --data-dir " + dir + "/a" + common);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    const auto replayed = RunProgram("--input " + dir + "/run.json --dump-scene " + dir +
                                     "/replayed.json --data-dir " + dir + "/b" + common);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_EQ(SummaryLine(played.out), SummaryLine(replayed.out));
    const std::string a = ReadAll(dir + "/played.json"), b = ReadAll(dir + "/replayed.json");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the replayed game's last frame differs from the recorded one";
    engine::test::RemoveDir(dir);
}

}  // namespace
