// The program as a process: flags, exit codes, the summary line and determinism.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"
#include "harness/RunProgram.h"

namespace {

using engine::test::RunProgram;

// The tests up to the level check start the program as a child process through RunProgram and
// judge it by its exit code and its captured output. The two after them call
// engine::ParseCommandLine in this process and read the AppOptions and message it fills in.
// Refusals are checked on both levels: the process tests show that a bad argument reaches the exit
// code, the parser tests which text and which values come back. Messages are matched as fragments,
// so wording around them may change freely.
TEST(Cli, HeadlessRunPrintsItsSummaryAndIsDeterministic) {
    auto a = RunProgram("--headless --frames 600 --scene Sandbox --seed 7");
    EXPECT_EQ(a.exitCode, 0) << a.out;
    // The simulated time follows from the frame count, 600 frames at 60 a second being 10.000
    // seconds, so the line does not depend on how fast the machine runs.
    EXPECT_NE(a.out.find("lightstroke: 600 frames, 10.000 simulated seconds"), std::string::npos) << a.out;
    auto b = RunProgram("--headless --frames 600 --scene Sandbox --seed 7");
    // The whole output is compared, so printing anything that differs between two runs, such as
    // elapsed real time or an address, would fail here.
    EXPECT_EQ(a.out, b.out);
}

TEST(Cli, UnknownSceneAndBadArgumentsExitNonZeroWithAClearMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The rows with a bad folder or input file carry --frames 1, which keeps the run short should
    // the argument be accepted after all. /dev/null exists but is no folder, and a folder cannot
    // be created under /proc/self, so the two rows reach the refusal in different ways.
    const Case cases[] = {
        {"--headless --scene NoSuchScene", "unknown scene 'NoSuchScene'"},
        {"--headless --frames ten", "--frames needs a whole number"},
        {"--headless --frames", "--frames needs a value"},
        {"--headless --bogus", "unknown argument '--bogus'"},
        {"--headless --seed -3", "--seed needs a whole number"},
        {"--headless --scene ../scenes/Sandbox", "unknown scene"},
        {"--headless --dump-scene", "--dump-scene needs a value"},
        {"--headless --at-frame 3", "--at-frame goes with --screenshot FILE or --dump-scene FILE"},
        {"--headless --scene ''", "--scene needs a value, not an empty one"},
        {"--headless --data-dir ''", "--data-dir needs a value, not an empty one"},
        {"--headless --frames 1 --data-dir /dev/null", "--data-dir '/dev/null' cannot be used"},
        {"--headless --frames 1 --data-dir /proc/self/no-such-folder", "cannot be used"},
        // Neither a device nor a pipe would ever end.
        {"--headless --frames 1 --input /dev/zero", "not a regular file"},
        {"--headless --record", "--record needs a value"},
        {"--headless --level 0", "--level: needs a level from 1"},
        {"--headless --level 2x", "--level: needs a level from 1"},
    };
    for (const auto& c : cases) {
        auto r = RunProgram(c.args);
        // A crash ends with a non-zero code as well; the message check below is what tells a
        // proper refusal from one.
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Cli, EveryShippedLevelPassesTheLevelCheck) {
    const auto r = RunProgram("--check-levels");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The number of levels is left out of the fragment, so adding a level needs no change here.
    // The comma and space before the 0 matter: "checked, 10 problems" does not match.
    EXPECT_NE(r.out.find("levels checked, 0 problems"), std::string::npos) << r.out;
}

TEST(Cli, ParserAcceptsEveryFlag) {
    engine::AppOptions o;
    std::string msg;
    auto r = engine::ParseCommandLine({"--headless", "--frames", "5", "--scene", "A", "--data-dir", "/tmp/x",
                                       "--seed", "9", "--size", "300x600", "--record", "run.json"},
                                      o, msg);
    // Stops here on a refusal, since the fields below would then hold defaults and hide the
    // parser's own message.
    ASSERT_EQ(r, engine::ParseResult::Run) << msg;
    EXPECT_EQ(o.mode, engine::AppMode::Headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.scene, "A");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // An unset seed reads as 0, which differs from the 9 that was passed, so a forgotten seed
    // fails too.
    EXPECT_EQ(o.seed.value_or(0), 9u);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.recordFile, "run.json");
}

// The game's own flags go through the same parser: values and switches reach the game, a
// refused value or a missing one stops the run with the program's name, --help lists them.
TEST(Cli, GameFlagsAreParsedBesideTheEnginesOwn) {
    // The flag handlers below capture these two by reference, so they must outlive flags.
    int level = 0;
    bool autoplay = false;
    engine::ProgramFlags flags;
    flags.program = "tryout";
    // An entry holds the flag, the name of its value, its help text and its handler. An empty
    // value name makes it a switch that takes no argument. A handler returns whether it accepts
    // the value and may put the reason for a refusal in its second parameter.
    flags.gameFlags = {
        {"--level", "N", "start in level N",
         [&](const std::string& v, std::string& why) {
             // atoi gives 0 for text without leading digits, so such a value falls under the same
             // refusal as "0".
             level = std::atoi(v.c_str());
             if (level < 1) why = "needs a level of 1 or more, not '" + v + "'";
             return level >= 1;
         }},
        {"--autoplay", "", "a bot plays", [&](const std::string&, std::string&) { return autoplay = true; }},
    };
    struct Case {
        std::vector<std::string> args;
        engine::ParseResult result;
        const char* message;  // a fragment of the error
        int level;            // what the game was handed
        bool autoplay;
    };
    const Case cases[] = {
        {{"--headless", "--level", "3", "--autoplay"}, engine::ParseResult::Run, "", 3, true},
        {{"--level", "0"},
         engine::ParseResult::Error,
         "tryout: --level: needs a level of 1 or more, not '0'",
         0,
         false},
        {{"--level"}, engine::ParseResult::Error, "tryout: --level needs a value", 0, false},
        {{"--replay"}, engine::ParseResult::Error, "tryout: unknown argument '--replay'", 0, false},
        {{"--frames", "x"}, engine::ParseResult::Error, "tryout: --frames needs a whole number", 0, false},
    };
    for (const Case& c : cases) {
        // The handlers write to the same two variables in each row; without the reset the 3 and
        // true of the first row would leak into rows that expect 0 and false.
        level = 0;
        autoplay = false;
        engine::AppOptions o;
        std::string msg;
        EXPECT_EQ(engine::ParseCommandLine(c.args, o, msg, flags), c.result) << c.args.front();
        // The empty message of the accepted row is found in any string, so that row makes no claim
        // about msg.
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_EQ(level, c.level) << c.args.front();
        EXPECT_EQ(autoplay, c.autoplay) << c.args.front();
        // Holds for refused command lines as well as for the accepted one.
        EXPECT_EQ(o.program, "tryout");
    }

    const std::string usage = engine::UsageText(flags);
    // rfind from position 0 can match just at the very start, so nothing may be printed before the
    // usage line.
    EXPECT_EQ(usage.rfind("usage: tryout [options]", 0), 0u) << usage;
    EXPECT_NE(usage.find("  --level N           start in level N\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  --autoplay          a bot plays\n"), std::string::npos) << usage;
}

}  // namespace
