#pragma once
// The analytics SDK: an init event, design events (an id) and progression events (a status
// and a name), recorded as JSON lines (time, session, kind, fields) in a file in the
// persistent data folder. Fire and forget: a failed write is logged once and never stops the
// game. Safe to call from any thread.
#include <string>
#include <string_view>

namespace analytics {

// Numbered as the SDK stores them.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class Analytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // Starts a session and records the init event; later calls are ignored. The file is
    // "<persistent data folder>/analytics.jsonl" unless a path is given.
    static void Initialize();
    static void Initialize(const std::string& filePath);
    static bool isInitialized();

    static void AddDesignEvent(std::string_view eventId);
    static void AddProgressionEvent(ProgressionStatus status, std::string_view progression);

    static std::string sessionId();
    static std::string filePath();

    // Ends the session (closes the file) so that a test can start another.
    static void Shutdown();
};

}  // namespace analytics
