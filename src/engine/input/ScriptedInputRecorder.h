#pragma once
// Keeps every event the frame loop is handed (a window's, a script's, the autoplay bot's) with
// the frame that first sees it, and writes them in the scripted-input format, so a replay
// through --input builds the same Input state frame by frame.
//
// Events the script reader would refuse (a button released that was never pressed, a key
// pressed twice by the keyboard's auto-repeat, a finger that moves before it touched) change
// nothing in the Input state either, so they are left out of the file.
//
// A run that keeps the wall clock (a window) also has its frame times kept: events alone replay
// to the same battle only at the same frame times.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInputRecorder {
public:
    // An event queued since the last frame began.
    void Queue(const InputEvent& e);
    // The frame `frame` begins, at `realtime` seconds: what was queued since belongs to it.
    void BeginFrame(int frame, double realtime = 0);
    // Keeps the time of every frame from frame 1 on (the file's "clock").
    void KeepClock() { m_KeepClock = true; }

    // The scripted-input JSON of everything recorded so far (pending events included, on the
    // frame after the last one that began).
    std::string ToJson() const;
    // Writes ToJson() to `path` atomically; false with a message on failure.
    bool Save(const std::string& path, std::string* error) const;

    size_t eventCount() const { return m_Recorded.size(); }
    // The file's "comment" (how to replay it); empty: none.
    void SetComment(std::string comment) { m_Comment = std::move(comment); }

private:
    struct Entry {
        int frame = 0;
        InputEvent event;
    };
    // Whether the event makes sense after those kept so far; updates what is held.
    bool Accept(const InputEvent& e);
    void TakePending(int frame);

    std::vector<InputEvent> m_Pending;
    std::vector<Entry> m_Recorded;
    int m_LastFrame = 0;
    std::set<int> m_Buttons;
    std::set<int> m_Fingers;
    std::set<int> m_Keys;
    bool m_MouseKnown = false;
    std::string m_Comment;
    bool m_KeepClock = false;
    std::vector<double> m_Clock;
};

}  // namespace engine
