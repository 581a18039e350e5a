// Whole games played by the bot, as processes: what it records replays to the same end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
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

// Each game breaks walls: cube pieces fall by the program's own draws, which must repeat too.
class RecordedBotGame : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordedBotGame, ReplaysToTheSameEnd) {
    const std::string dir = engine::test::MakeTempDir();
    const std::string common = std::string(" --headless --seed 5 ") + GetParam();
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

INSTANTIATE_TEST_SUITE_P(Games, RecordedBotGame,
                         ::testing::Values("--scene PropGallery --frames 900", "--level 3 --frames 2000"));

// Reads the analytics file's progression events of a level: started, completed.
struct Progress {
    bool started = false;
    bool completed = false;
    bool failed = false;
};

Progress LevelProgress(const std::string& analyticsFile, int level) {
    Progress p;
    std::ifstream in(analyticsFile);
    const std::string name = "\"progression\":\"" + std::to_string(level) + "\"";
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"kind\":\"progression\"") == std::string::npos ||
            line.find(name) == std::string::npos)
            continue;
        if (line.find("\"status\":1") != std::string::npos) p.started = true;
        if (line.find("\"status\":2") != std::string::npos) p.completed = true;
        if (line.find("\"status\":3") != std::string::npos) p.failed = true;
    }
    return p;
}

// The save file's coins; -1 when there is none.
long SavedCoins(const std::string& saveFile) {
    const std::string text = ReadAll(saveFile);
    const size_t at = text.find("\"coin\"");
    if (at == std::string::npos) return -1;
    return std::strtol(text.c_str() + text.find(':', at) + 1, nullptr, 10);
}

// From a new install (an empty data folder), through the splash and the first drag, to the
// result screen and its coins. (One level per case, so that they run side by side.)
class BotWins : public ::testing::TestWithParam<int> {};

TEST_P(BotWins, TheLevelFromAnEmptyDataFolder) {
    const int level = GetParam();
    const std::string dir = engine::test::MakeTempDir();
    const auto r = RunProgram("--headless --autoplay --seed 3 --level " + std::to_string(level) +
                              " --frames 7200 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Progress p = LevelProgress(dir + "/analytics.jsonl", level);
    EXPECT_TRUE(p.started) << ReadAll(dir + "/analytics.jsonl");
    EXPECT_TRUE(p.completed) << ReadAll(dir + "/analytics.jsonl");
    EXPECT_FALSE(p.failed) << ReadAll(dir + "/analytics.jsonl");
    EXPECT_GT(SavedCoins(dir + "/user_data.data"), 0) << ReadAll(dir + "/user_data.data");
    engine::test::RemoveDir(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotWins, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A player who draws straight across the tied hostage kills it, and the level is lost.
TEST(BotGame, ACarelessGameThatCutsAcrossAHostageLoses) {
    const std::string dir = engine::test::MakeTempDir();
    const auto r =
        RunProgram("--headless --level 2 --frames 1500 --input " + std::string(LS_TEST_FIXTURES_DIR) +
                   "/input/CarelessLevel2.json --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Progress p = LevelProgress(dir + "/analytics.jsonl", 2);
    EXPECT_TRUE(p.started);
    EXPECT_TRUE(p.failed) << ReadAll(dir + "/analytics.jsonl");
    EXPECT_FALSE(p.completed);
    engine::test::RemoveDir(dir);
}

}  // namespace
