// The program as a process: flags, exit codes, the summary line and determinism.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"
#include "harness/RunProgram.h"

namespace {

using engine::test::RunProgram;

TEST(Cli, HeadlessRunPrintsItsSummaryAndIsDeterministic) {
    auto a = RunProgram("--headless --frames 600 --scene Sandbox --seed 7");
    EXPECT_EQ(a.exitCode, 0) << a.out;
    EXPECT_NE(a.out.find("lightstroke: 600 frames, 10.000 simulated seconds"), std::string::npos) << a.out;
    auto b = RunProgram("--headless --frames 600 --scene Sandbox --seed 7");
    EXPECT_EQ(a.out, b.out);
}

TEST(Cli, UnknownSceneAndBadArgumentsExitNonZeroWithAClearMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --scene NoSuchScene", "unknown scene 'NoSuchScene'"},
        {"--headless --frames ten", "--frames needs a whole number"},
        {"--headless --frames", "--frames needs a value"},
        {"--headless --bogus", "unknown argument '--bogus'"},
        {"--headless --seed -3", "--seed needs a whole number"},
        {"--headless --scene ../scenes/Sandbox", "unknown scene"},
        {"--headless --dump-scene", "--dump-scene needs a value"},
        {"--headless --at-frame 3", "--at-frame goes with --screenshot FILE or --dump-scene FILE"},
    };
    for (const auto& c : cases) {
        auto r = RunProgram(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Cli, ParserAcceptsEveryFlag) {
    engine::AppOptions o;
    std::string msg;
    auto r = engine::ParseCommandLine({"--headless", "--frames", "5", "--scene", "A", "--data-dir", "/tmp/x", "--seed",
                                       "9", "--size", "300x600"},
                                      o, msg);
    ASSERT_EQ(r, engine::ParseResult::Run) << msg;
    EXPECT_EQ(o.mode, engine::AppMode::Headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.scene, "A");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed.value_or(0), 9u);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 600);
}

}  // namespace
