/*
 * Checks when analytics events are accepted and how a failing output file is handled. The fixture
 * supplies the engine harness, reads the written lines back and shuts analytics down after each
 * test, since its state is static. Events count only after Initialize.
 */
#include <string>

#include "AnalyticsFixture.h"

namespace {

using analytics::Analytics;
using analyticstest::AnalyticsTest;

TEST_F(AnalyticsTest, InitializeOnceAndEventsBeforeItAreDropped) {
    Analytics::AddDesignEvent("early");
    Analytics::AddDesignEvent("early again");
    // Two dropped events, but one warning.
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Warning), 1u);
    Analytics::Initialize();
    std::string session = Analytics::sessionId();
    Analytics::Initialize();
    EXPECT_EQ(Analytics::sessionId(), session);
    auto lines = Lines();
    // The second Initialize neither changes the session nor writes another line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "init");
}

struct FailureCase {
    const char* name;
    const char* path;
};

class AnalyticsWriteFailure : public AnalyticsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AnalyticsWriteFailure, IsLoggedOnceAndTheGameGoesOn) {
    Analytics::Initialize(GetParam().path);
    for (int i = 0; i < 5; ++i) Analytics::AddDesignEvent("Quorix");
    Analytics::AddProgressionEvent(analytics::ProgressionStatus::Start, "1");
    auto errors = harness.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().path), std::string::npos) << errors[0];
}

// The first path cannot be opened. On Linux, /dev/full opens but refuses writes for lack of space.
INSTANTIATE_TEST_SUITE_P(Paths, AnalyticsWriteFailure,
                         ::testing::Values(FailureCase{"FolderMissing",
                                                       "/nonexistent-folder/analytics.jsonl"},
                                           FailureCase{"DeviceFull", "/dev/full"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
