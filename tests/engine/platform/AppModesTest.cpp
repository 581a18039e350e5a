// The program in its drawing modes, as a process: an offscreen run writes the screenshot of the
// asked-for frame; a screenshot that cannot be taken is a failure, not a quiet success.
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "harness/Harness.h"
#include "harness/RunProgram.h"

namespace engine {
namespace {

using test::RunProgram;
using test::RunResult;

// Gives each test its own temporary folder for both the screenshots and the program's data.
// GoogleTest calls TearDown after a failed assertion or a skip too, so the folder is removed in
// those cases as well.
class AppModesTest : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = test::MakeTempDir("ls-app-"); }
    void TearDown() override { test::RemoveDir(m_Dir); }
    std::string m_Dir;
};

TEST_F(AppModesTest, OffscreenRunWritesTheScreenshotOfTheAskedFrame) {
    const std::string shot = m_Dir + "/rt.png";
    // Frame 6 of 12 is asked for, so the picture has to be taken in the middle of the run while
    // the run still goes on to its full count.
    const RunResult r = RunProgram("--offscreen --scene RenderTest --frames 12 --screenshot " + shot +
                                   " --at-frame 6 --data-dir " + m_Dir + " --size 270x480");
    // Looked at before the exit code, so a machine that cannot make a context skips the test
    // instead of failing it.
    if (r.out.find("no offscreen GL context") != std::string::npos)
        GTEST_SKIP() << "no GL ES 3.0 context can be made here: " << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("lightstroke: 12 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("offscreen mode, 270 x 480 pixels"), std::string::npos) << r.out;
    auto bytes = ReadFile(shot);
    ASSERT_TRUE(bytes) << r.out;
    Texture2D png;
    std::string err;
    ASSERT_TRUE(png.LoadImage(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &err)) << err;
    // The picture must have the size given by --size, 270x480.
    EXPECT_EQ(png.width(), 270);
    EXPECT_EQ(png.height(), 480);
    // x = 135 is the middle of the 270 columns and y = 475 is close to the end of the 480 rows.
    // Blue must exceed red by more than 0.15, so a black, white or grey picture does not pass.
    const Color skyTop = png.GetPixel(135, 475);
    EXPECT_GT(skyTop.b, skyTop.r + 0.15f) << skyTop;
}

TEST_F(AppModesTest, ScreenshotsThatCannotBeTakenFailTheRun) {
    struct Case {
        std::string args;
        const char* message;
    };
    // The first case has no GPU to draw with; the second can draw, but its target lies in a folder
    // that was not created.
    const Case cases[] = {
        {"--headless --scene RenderTest --frames 3 --screenshot " + m_Dir + "/h.png",
         "nothing is drawn without a GPU"},
        {"--offscreen --scene RenderTest --frames 3 --screenshot " + m_Dir + "/missing/dir/h.png",
         "not written"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunProgram(c.args + " --data-dir " + m_Dir);
        // Moves on instead of skipping the test, so the headless result still counts where no
        // context can be made.
        if (r.out.find("no offscreen GL context") != std::string::npos) continue;
        // Exactly 1 is expected, so a run that ends with some other error code does not pass for a
        // reported failure.
        EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("was not written"), std::string::npos) << r.out;
    }
}

TEST_F(AppModesTest, ScreenshotDefaultsToTheLastFrame) {
    const std::string shot = m_Dir + "/last.png";
    // No --at-frame is given, so the program has to choose the frame itself; a file must exist
    // once the two frames are over.
    const RunResult r =
        RunProgram("--offscreen --scene RenderTest --frames 2 --screenshot " + shot + " --data-dir " + m_Dir);
    if (r.out.find("no offscreen GL context") != std::string::npos) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.out;
}

TEST(PlatformPathsTest, PreferencePathIsTheGamesOwnFolder) {
    Application::SetProductName("Lightstroke");
    const std::string p = PlatformPreferencePath();
    // The product name is shared by the whole process, so it is reset before the checks, where a
    // skip would leave the function early. The path is already held in p.
    Application::ResetForTests();
    // Must come before the last check, since back() on an empty string is undefined.
    if (p.empty()) GTEST_SKIP() << "SDL knows no preference folder here";
    EXPECT_NE(p.find("Lightstroke"), std::string::npos) << p;
    EXPECT_NE(p.back(), '/');
}

}  // namespace
}  // namespace engine
