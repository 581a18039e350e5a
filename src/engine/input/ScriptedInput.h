#pragma once
// Scripted input: pointer and key events by frame number, for tests, demos and the autoplay bot.
// The events go through the same queue as SDL's, so they build exactly the same Input state.
//
// File format (JSON):
//   {
//     "coordinates": "pixels",            optional; "viewport" takes x and y from 0 to 1
//     "events": [
//       {"frame": 10, "type": "down", "x": 270, "y": 300},     mouse button 0 ("button": 0..4)
//       {"frame": 11, "type": "move", "x": 280, "y": 320},
//       {"frame": 20, "type": "up"},                            position kept when x, y are left out
//       {"frame": 30, "type": "down", "finger": 0, "x": 100, "y": 200},   "finger" makes it a touch
//       {"frame": 31, "type": "cancel", "finger": 0},           touches only
//       {"frame": 40, "type": "key", "key": "T"},               press, release "hold" frames later (1)
//       {"frame": 50, "type": "keydown", "key": "Escape"}, {"frame": 52, "type": "keyup", "key": "Escape"},
//       {"frame": 60, "type": "wheel", "dy": 1},
//       {"frame": 70, "type": "focus-lost"}                     releases everything held
//     ],
//     "clock": [0.41, 0.43, 0.46]          optional: when frames 1, 2, 3 ... began (seconds)
//   }
// "frame" is the Time::frameCount of the frame that sees the event; events of one frame keep
// their order in the file, and the events need not be sorted. Pixels have their origin at the
// bottom-left pixel, as Input::mousePosition. A "comment" field is allowed anywhere.
//
// "clock" comes from a recording of a run that kept the wall clock (a window): the real time of
// each frame, never going back. A run that plays the script steps through those frame times
// before going on at its own clock (Engine::SetRecordedClock), so the game sees the frames it saw.
//
// A bad file is rejected as a whole with one message naming the file, the line and the event
// index ("input.json:14: events[3]: unknown key \"Tee\""); nothing of it is played.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInput {
public:
    struct Entry {
        int frame = 0;
        InputEvent event;
    };

    // sourceName prefixes the error messages (usually the file path).
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string_view sourceName,
                                              std::string* error);
    static std::optional<ScriptedInput> Load(const std::string& path, std::string* error);

    // Hands `sink` every event due by `frame` that it has not had yet, in order. Viewport
    // coordinates become pixels of a screenWidth x screenHeight screen.
    template <class Sink>
    void Feed(int frame, int screenWidth, int screenHeight, Sink&& sink) {
        while (m_Next < m_Entries.size() && m_Entries[m_Next].frame <= frame)
            sink(ToPixels(m_Entries[m_Next++].event, screenWidth, screenHeight));
    }

    // Sorted by frame; positions are filled in (in viewport units when viewport() is true).
    const std::vector<Entry>& entries() const { return m_Entries; }
    bool viewport() const { return m_Viewport; }
    bool usesTouches() const { return m_UsesTouches; }
    // The recorded frame times; empty: none.
    const std::vector<double>& clock() const { return m_Clock; }
    bool finished() const { return m_Next >= m_Entries.size(); }
    // The frame of the last event; -1 for an empty script.
    int lastFrame() const { return m_Entries.empty() ? -1 : m_Entries.back().frame; }
    void Rewind() { m_Next = 0; }

private:
    InputEvent ToPixels(InputEvent e, int screenWidth, int screenHeight) const;

    std::vector<Entry> m_Entries;
    std::vector<double> m_Clock;
    size_t m_Next = 0;
    bool m_Viewport = false;
    bool m_UsesTouches = false;
};

}  // namespace engine
