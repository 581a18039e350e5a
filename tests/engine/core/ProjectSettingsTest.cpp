/*
 * Loads small settings files whose "environment" value is good, empty or wrong in some way, and
 * checks the colours, the return value and the logged error. Each case writes its own file into a
 * temporary folder, loads it into the process-wide settings object and compares against defaults
 * taken just before. Since that object is shared, it is reset both before a load and after the
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "engine/core/Debug.h"
#include "engine/core/ProjectSettings.h"

using namespace engine;

namespace {

struct EnvironmentCase {
    const char* name;
    const char* environment;  // the value of "environment" in the file
    // An empty string means the default colour must survive.
    const char* skyTop;       // what skyTop reads afterwards
    const char* error;        // a fragment of the one error, or "" for none
};

class ProjectEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    // The settings outlive the test, so colours loaded here would otherwise leak into whichever
    // test runs next.
    void TearDown() override {
        ProjectSettings::Get().ResetToDefaults();
        lstest::fs::remove_all(dir);
    }
    std::string dir = lstest::MakeTempFolder();
};

TEST_P(ProjectEnvironment, ReadsTheColoursAndReportsWhatItCannotUse) {
    const EnvironmentCase& c = GetParam();
    ProjectSettings& settings = ProjectSettings::Get();
    settings.ResetToDefaults();
    const Color defaultTop = settings.environment.skyTop;
    const Color defaultHorizon = settings.environment.skyHorizon;
    const std::string path = dir + "/ProjectSettings.json";
    // The environment text is pasted in unquoted, so a case can supply an object, an array or
    // anything else that is valid JSON.
    lstest::WriteText(path, std::string(R"({"firstScene": "A", "environment": )") + c.environment + "}");

    LogCapture log;
    // Load returns false for a bad environment even though the rest of the file still takes
    // effect, as the firstScene check below shows.
    EXPECT_EQ(settings.Load(path), c.error[0] == '\0');
    bool ok = false;
    const Color want = c.skyTop[0] ? Color::FromHex(c.skyTop, ok) : defaultTop;
    EXPECT_EQ(settings.environment.skyTop, want);
    EXPECT_EQ(settings.environment.skyHorizon, defaultHorizon) << "colours not named keep their default";
    EXPECT_EQ(settings.firstScene, "A") << "a bad environment spoils nothing else";
    const auto errors = log.Errors();
    if (c.error[0]) {
        // Stops the test here on a wrong count, because the next lines index errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    } else {
        // The message is streamed only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectEnvironment,
    ::testing::Values(EnvironmentCase{"SkyTopGiven", R"({"skyTop": "#7FB8F5"})", "#7FB8F5", ""},
                      EnvironmentCase{"EmptyKeepsDefaults", "{}", "", ""},
                      EnvironmentCase{"NotAColour", R"({"skyTop": "blue"})", "", "environment.skyTop"},
                      EnvironmentCase{"NotAString", R"({"skyTop": 3})", "", "environment.skyTop"},
                      EnvironmentCase{"UnknownName", R"({"skyTopp": "#FFFFFF"})", "",
                                      "unknown colour \"skyTopp\""},
                      EnvironmentCase{"NotAnObject", R"(["#FFFFFF"])", "", "\"environment\" must map"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
