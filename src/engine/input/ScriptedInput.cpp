/*
 * Reads a JSON input script into a list of events sorted by frame, or gives back nothing and one
 * error message. Parse checks the root fields, lets Parser turn each JSON event into a RawEvent,
 * splits "key" taps into press and release, and sorts by frame. CheckSequence relies on that
 * order; after it, ToEvent makes the final events. The steps report a bad event by throwing
 * ScriptError, which Parse catches and turns into the message. EventLines supplies the line
 * numbers shown there.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonInput.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

using nlohmann::json;
using Type = InputEvent::Type;

// Finger ids in a script run from 0 to this value, both included.
constexpr int kMaxFingerId = 31;

// A parse failure carrying the message to report.
struct ScriptError {
    std::string message;
};

// The 1-based line of each element of the root object's "events" array, found by a scan of
// the text (the JSON library keeps no positions). Only called on text that parsed.
std::vector<int> EventLines(std::string_view text) {
    std::vector<int> lines;
    // `depth` is 1 inside the root object and 2 directly inside a list or object that it holds.
    int line = 1, depth = 0;
    bool inString = false, escaped = false, inEvents = false, seenEvents = false, expectElement = false;
    std::string current, lastString, rootKey;
    for (char c : text) {
        if (c == '\n') ++line;
        // Brackets, commas and colons within a string are not structure, so string text is used up
        // here and never reaches the switch.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The next character is passed over, so an escaped quote does not end the string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
                lastString = current;
            } else {
                current += c;
            }
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (inEvents && depth == 2 && expectElement && c != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        switch (c) {
            case '"':
                inString = true;
                current.clear();
                break;
            case ':':
                // At depth 1 the string just finished is a key of the root object. Colons further
                // in are ignored, so a nested "events" key does not count.
                if (depth == 1) rootKey = lastString;
                break;
            case '{':
                ++depth;
                break;
            case '[':
                ++depth;
                // `depth` already includes this bracket, so 2 means a list directly under the
                // root.
                if (depth == 2 && rootKey == "events" && !seenEvents)
                    inEvents = seenEvents = expectElement = true;
                break;
            case '}':
            case ']':
                if (inEvents && depth == 2) inEvents = false;
                --depth;
                break;
            case ',':
                // Commas inside an element lie at depth 3 or more and start no new one.
                if (inEvents && depth == 2) expectElement = true;
                break;
            default:
                break;
        }
    }
    return lines;
}

// One event as the script gives it, together with what is needed to check it and to word its
// errors.
struct RawEvent {
    int index = 0;  // in the file
    int line = 0;   // 0 when unknown
    int frame = 0;
    // Still needed once `type` is set: "key" and "keydown" both become KeyDown, but only "key"
    // gets a release added.
    std::string typeName;
    Type type = Type::MouseMove;
    // Finger 0 and button 0 are both valid, so the numbers alone cannot tell touch from mouse.
    bool touch = false;
    int button = 0;
    int finger = 0;
    KeyCode key = KeyCode::None;
    int hold = 0;  // "key": frames until the release
    // When a press or lift leaves this false, CheckSequence takes the position from earlier
    // events.
    bool hasPosition = false;
    Vector2 position;
    Vector2 scroll;
};

// Turns single JSON events into RawEvents and throws at the first problem. The source name and the
// line list are only referred to, so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view source, const std::vector<int>& lines) : m_Source(source), m_Lines(lines) {}

    [[noreturn]] void Fail(const RawEvent& e, const std::string& what) const {
        if (e.line > 0)
            throw ScriptError{fmt::format("{}:{}: events[{}]: {}", m_Source, e.line, e.index, what)};
        throw ScriptError{fmt::format("{}: events[{}]: {}", m_Source, e.index, what)};
    }

    RawEvent ParseEvent(const json& j, int index) const {
        RawEvent e;
        e.index = index;
        // An index past the end of the line list gets 0, which Fail reads as unknown.
        e.line = index < static_cast<int>(m_Lines.size()) ? m_Lines[static_cast<size_t>(index)] : 0;
        if (!j.is_object()) Fail(e, "an event must be an object");

        // A required field is either returned or throws, so value() has something to give. The
        // highest frame plus the longest hold is 1001000000, which still fits a 32-bit int.
        e.frame = Int(j, e, "frame", 0, 1000000000, true).value();
        const json* type = Find(j, "type");
        if (!type || !type->is_string()) Fail(e, "\"type\" must be a string");
        e.typeName = type->get<std::string>();

        const std::string& t = e.typeName;
        if (t == "down" || t == "move" || t == "up" || t == "cancel") {
            Allow(j, e, {"x", "y", "finger", "button"});
            const auto finger = Int(j, e, "finger", 0, kMaxFingerId, false);
            const auto button = Int(j, e, "button", 0, InputState::kMouseButtons - 1, false);
            if (finger && button)
                Fail(e, "an event has a \"finger\" (touch) or a \"button\" (mouse), not both");
            // Without a "finger" the event belongs to the mouse, and with neither field it means
            // button 0.
            e.touch = finger.has_value();
            e.finger = finger.value_or(0);
            e.button = button.value_or(0);
            ReadPosition(j, e);
            if (t == "move" && !e.hasPosition) Fail(e, "\"move\" needs \"x\" and \"y\"");
            // A mouse press may leave its position out, as CheckSequence can carry over the last
            // one; a finger coming down has no earlier position to take.
            if (t == "down" && e.touch && !e.hasPosition) Fail(e, "a touch \"down\" needs \"x\" and \"y\"");
            if (t == "cancel" && !e.touch) Fail(e, "\"cancel\" is for touches: give a \"finger\"");
            if (e.touch) {
                e.type = t == "down"   ? Type::TouchDown
                         : t == "move" ? Type::TouchMove
                         : t == "up"   ? Type::TouchUp
                                       : Type::TouchCancel;
            } else {
                // A "cancel" without a finger was refused above, so the last case can only be
                // "up".
                e.type = t == "down" ? Type::MouseDown : t == "move" ? Type::MouseMove : Type::MouseUp;
            }
        } else if (t == "key" || t == "keydown" || t == "keyup") {
            Allow(j, e,
                  t == "key" ? std::initializer_list<const char*>{"key", "hold"}
                             : std::initializer_list<const char*>{"key"});
            const json* key = Find(j, "key");
            if (!key || !key->is_string()) Fail(e, "\"key\" must be a key name such as \"T\" or \"Escape\"");
            const auto code = KeyCodeFromName(key->get<std::string>());
            if (!code) Fail(e, fmt::format("unknown key \"{}\"", key->get<std::string>()));
            e.key = *code;
            // A "key" tap starts out as its press; Parse adds the release.
            e.type = t == "keyup" ? Type::KeyUp : Type::KeyDown;
            if (t == "key") e.hold = Int(j, e, "hold", 1, 1000000, false).value_or(1);
        } else if (t == "wheel") {
            Allow(j, e, {"dx", "dy"});
            e.type = Type::MouseWheel;
            // An axis that is left out scrolls by 0.
            e.scroll = {Number(j, e, "dx").value_or(0.0f), Number(j, e, "dy").value_or(0.0f)};
        } else if (t == "focus-lost") {
            Allow(j, e, {});
            e.type = Type::FocusLost;
        } else {
            Fail(e, fmt::format("unknown type \"{}\" (down, move, up, cancel, key, keydown, keyup, wheel, "
                                "focus-lost)",
                                t));
        }
        return e;
    }

private:
    // The pointer leads into `j`, so it is good only while that object lives unchanged.
    static const json* Find(const json& j, const char* name) {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    }

    // Fields other than the three common ones and `extra` are errors, so a misspelt "hodl" is
    // reported rather than the default hold being used unnoticed.
    void Allow(const json& j, const RawEvent& e, std::initializer_list<const char*> extra) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "frame" || k == "type" || k == "comment") continue;
            if (std::none_of(extra.begin(), extra.end(), [&](const char* a) { return k == a; }))
                Fail(e, fmt::format("unknown field \"{}\" for type \"{}\"", k, e.typeName));
        }
    }

    // Gives nullopt only for an optional field that is absent; one that is present but wrong
    // throws. Both ends of the range are allowed.
    std::optional<int> Int(const json& j, const RawEvent& e, const char* name, int lo, int hi,
                           bool required) const {
        const json* v = Find(j, name);
        if (!v) {
            if (required) Fail(e, fmt::format("\"{}\" is missing", name));
            return std::nullopt;
        }
        // A value written as 2.0 is held as a floating-point number and is refused too.
        if (!v->is_number_integer()) Fail(e, fmt::format("\"{}\" must be a whole number", name));
        // Read as 64 bits so that 5000000000 fails the range test instead of wrapping into some
        // int.
        const auto n = v->get<int64_t>();
        if (n < lo || n > hi) Fail(e, fmt::format("\"{}\" must be from {} to {}, not {}", name, lo, hi, n));
        return static_cast<int>(n);
    }

    std::optional<float> Number(const json& j, const RawEvent& e, const char* name) const {
        const json* v = Find(j, name);
        if (!v) return std::nullopt;
        if (!v->is_number()) Fail(e, fmt::format("\"{}\" must be a number", name));
        const double d = v->get<double>();
        // Tested while still a double. Whole numbers up to this limit survive the narrowing to
        // float exactly, since they lie below 2^24 = 16777216.
        if (!std::isfinite(d) || std::abs(d) > 1e7) Fail(e, fmt::format("\"{}\" is out of range", name));
        return static_cast<float>(d);
    }

    void ReadPosition(const json& j, RawEvent& e) const {
        const auto x = Number(j, e, "x");
        const auto y = Number(j, e, "y");
        if (x.has_value() != y.has_value()) Fail(e, "give both \"x\" and \"y\", or neither");
        e.hasPosition = x.has_value();
        if (e.hasPosition) e.position = {*x, *y};
    }

    std::string_view m_Source;
    const std::vector<int>& m_Lines;
};

// Key events leave `touch` false and `button` 0, so they must be picked out first or they would
// read as mouse button 0.
std::string Describe(const RawEvent& e) {
    if (e.type == Type::KeyDown || e.type == Type::KeyUp) return fmt::format("key {}", KeyCodeName(e.key));
    if (e.touch) return fmt::format("finger {}", e.finger);
    return fmt::format("mouse button {}", e.button);
}

// Walks the events in play order, fills in left-out positions and rejects impossible
// sequences (a finger lifted that is not down, a key pressed twice …).
void CheckSequence(std::vector<RawEvent>& events, const Parser& parser) {
    Vector2 mouse;
    bool mouseKnown = false;
    std::set<int> buttonsHeld;
    // Finger id to its last position; a lift without coordinates takes that position.
    std::map<int, Vector2> fingersDown;
    std::set<int> keysHeld;
    for (RawEvent& e : events) {
        switch (e.type) {
            case Type::MouseMove:
                mouse = e.position;
                mouseKnown = true;
                break;
            case Type::MouseDown:
            case Type::MouseUp: {
                const bool down = e.type == Type::MouseDown;
                if (!e.hasPosition) {
                    // Only earlier mouse events in play order count here; a touch does not give
                    // the mouse a position.
                    if (!mouseKnown)
                        parser.Fail(e, "needs \"x\" and \"y\": no earlier event gave the mouse a position");
                    e.position = mouse;
                }
                mouse = e.position;
                mouseKnown = true;
                // insert tells whether the button was new and erase how many it removed, so one
                // call both tests and updates the set.
                if (down && !buttonsHeld.insert(e.button).second)
                    parser.Fail(e, fmt::format("{} goes down while it is already down", Describe(e)));
                if (!down && buttonsHeld.erase(e.button) == 0)
                    parser.Fail(e, fmt::format("{} goes up but is not down", Describe(e)));
                break;
            }
            case Type::TouchDown:
                // The position is present by now, because ParseEvent refuses a touch "down"
                // without one.
                if (!fingersDown.emplace(e.finger, e.position).second)
                    parser.Fail(e, fmt::format("{} goes down while it is already down", Describe(e)));
                break;
            case Type::TouchMove:
            case Type::TouchUp:
            case Type::TouchCancel: {
                auto it = fingersDown.find(e.finger);
                if (it == fingersDown.end())
                    parser.Fail(e, fmt::format("{} {} but is not down", Describe(e),
                                               e.type == Type::TouchMove ? "moves" : "is lifted"));
                // With finger 2 down at (5, 5) and moved to (8, 5), an "up" without coordinates
                // ends at (8, 5).
                if (!e.hasPosition) e.position = it->second;
                if (e.type == Type::TouchMove)
                    it->second = e.position;
                else
                    fingersDown.erase(it);
                break;
            }
            case Type::KeyDown:
                if (!keysHeld.insert(static_cast<int>(e.key)).second)
                    parser.Fail(e, fmt::format("{} goes down while it is already held", Describe(e)));
                break;
            case Type::KeyUp:
                if (keysHeld.erase(static_cast<int>(e.key)) == 0)
                    parser.Fail(e, fmt::format("{} goes up but is not held", Describe(e)));
                break;
            case Type::FocusLost:
                // Matches InputState, which releases everything when focus is lost: an "up" after
                // this is an error, while a new "down" is accepted. The mouse position stays
                // known.
                buttonsHeld.clear();
                fingersDown.clear();
                keysHeld.clear();
                break;
            case Type::MouseWheel:
                break;
        }
    }
}

// Leaves behind what only parsing and checking use. Fields that do not belong to the event's type
// carry their defaults.
InputEvent ToEvent(const RawEvent& e) {
    InputEvent out;
    out.type = e.type;
    out.button = e.button;
    out.fingerId = e.finger;
    out.key = e.key;
    out.position = e.position;
    out.scroll = e.scroll;
    return out;
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view sourceName,
                                                  std::string* error) {
    // `error` may be null, in which case the message is dropped and only nullopt tells of the
    // failure.
    auto fail = [&](std::string message) -> std::optional<ScriptedInput> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };

    json root;
    if (JsonError e; !ParseJsonText(text, root, &e)) {
        if (e.line == 0) return fail(fmt::format("{}: {}", sourceName, e.message));
        return fail(fmt::format("{}:{}:{}: {}", sourceName, e.line, e.column, e.message));
    }
    if (!root.is_object())
        return fail(fmt::format("{}: the file must hold an object with an \"events\" list", sourceName));

    ScriptedInput script;
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "events" && it.key() != "coordinates" && it.key() != "comment" && it.key() != "clock")
            return fail(fmt::format("{}: unknown field \"{}\" (events, coordinates, comment, clock)",
                                    sourceName, it.key()));
    if (auto c = root.find("coordinates"); c != root.end()) {
        // A value that is not a string equals neither word and is refused by the second test.
        if (*c == "viewport") {
            script.m_Viewport = true;
        } else if (*c != "pixels") {
            return fail(fmt::format("{}: \"coordinates\" must be \"pixels\" or \"viewport\"", sourceName));
        }
    }
    if (auto c = root.find("clock"); c != root.end()) {
        if (!c->is_array()) return fail(fmt::format("{}: \"clock\" must be a list of seconds", sourceName));
        double last = 0;
        for (size_t i = 0; i < c->size(); ++i) {
            const json& t = (*c)[i];
            // Anything but a number becomes -1, which is below `last` and fails the test that
            // follows. The list 0, 0.5, 0.5 passes, since equal times are allowed; 0, 0.5, 0.4
            // fails at clock[2].
            const double seconds = t.is_number() ? t.get<double>() : -1;
            if (!std::isfinite(seconds) || seconds < last || seconds > 1e7)
                return fail(
                    fmt::format("{}: clock[{}] must be a number of seconds, not less than the one before",
                                sourceName, i));
            script.m_Clock.push_back(seconds);
            last = seconds;
        }
    }
    auto events = root.find("events");
    if (events == root.end() || !events->is_array())
        return fail(fmt::format("{}: \"events\" must be a list", sourceName));

    // Has to come after ParseJsonText succeeded, because the scan does not check the syntax
    // itself.
    const std::vector<int> lines = EventLines(text);
    Parser parser(sourceName, lines);
    try {
        std::vector<RawEvent> raw;
        raw.reserve(events->size());
        int index = 0;
        for (const json& j : *events) raw.push_back(parser.ParseEvent(j, index++));

        // A "key" tap is a press now and a release `hold` frames later.
        const size_t parsed = raw.size();
        // Stops at the count taken before the loop: the releases added here also carry the type
        // name "key" and would otherwise be expanded again.
        for (size_t i = 0; i < parsed; ++i) {
            if (raw[i].typeName != "key") continue;
            // Works on a copy, as push_back may move the vector's elements.
            RawEvent up = raw[i];
            up.type = Type::KeyUp;
            // A tap at frame 10 with hold 3 is released at frame 13.
            up.frame = raw[i].frame + raw[i].hold;
            raw.push_back(up);
        }
        // Stable, so events of one frame keep their file order, with the added releases behind
        // them. A tap at frame 5 with hold 1 ends at 6, so the same key can be tapped again from 7
        // on; at 6 the new press would come before the release and CheckSequence would refuse it.
        std::stable_sort(raw.begin(), raw.end(),
                         [](const RawEvent& a, const RawEvent& b) { return a.frame < b.frame; });
        CheckSequence(raw, parser);

        for (const RawEvent& e : raw) {
            script.m_Entries.push_back({e.frame, ToEvent(e)});
            if (e.touch) script.m_UsesTouches = true;
        }
    } catch (const ScriptError& e) {
        // The partly filled script is discarded; the caller gets only the message.
        return fail(e.message);
    }
    return script;
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string* error) {
    std::string readError;
    auto text = ReadFile(path, &readError);
    if (!text) {
        if (error) *error = fmt::format("{}: cannot open the input script: {}", path, readError);
        return std::nullopt;
    }
    // The path doubles as the source name, so parse errors begin with it.
    return Parse(*text, path, error);
}

// Maps viewport 0..1 onto the first to the last pixel: at width 1920, 0.5 gives 959.5 and 1 gives
// 1919. Values outside 0..1 are not clamped, and scroll is left as it is. With pixel coordinates
// the event passes through unchanged.
InputEvent ScriptedInput::ToPixels(InputEvent e, int screenWidth, int screenHeight) const {
    if (!m_Viewport) return e;
    // The max keeps a screen of size 0 from making the factor negative.
    e.position = {e.position.x * static_cast<float>(std::max(screenWidth - 1, 0)),
                  e.position.y * static_cast<float>(std::max(screenHeight - 1, 0))};
    return e;
}

}  // namespace engine
