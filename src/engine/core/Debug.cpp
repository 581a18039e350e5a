/*
 * Passes each log line to the console and then to the registered sinks, all under one lock around
 * a shared state. Exceptions take the same path as error lines, with a stack trace added that is
 * built differently for the browser and for native builds. A LogCapture registers itself as a sink
 * for its lifetime, may mute the console meanwhile, and answers queries from the lines it stored.
 */
#include "engine/core/Debug.h"

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Debug::Sink sink;
};

struct LogState {
    // Lines may come from other threads (an ad network, the audio device); a sink that logs
    // again from inside Write must not deadlock, hence recursive.
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    // A count rather than a flag, so captures can overlap: the console prints again only when the
    // last muting one has gone.
    int consoleMuted = 0;
    bool consoleEnabled = true;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.consoleEnabled && s.consoleMuted == 0 && level >= s.consoleLevel) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // A sink may log or remove itself while being called: iterate over a copy.
    if (s.sinks.empty()) return;
    std::vector<SinkEntry> sinks = s.sinks;
    for (auto& e : sinks) e.sink(level, message);
}

void Debug::LogException(const std::exception& e) {
    // Skipping two frames leaves out StackTrace and this function, so the trace begins at the
    // caller.
    Write(LogLevel::Error, std::string(e.what()) + "\n" + StackTrace(2));
}

void Debug::LogException(std::string_view message) {
    Write(LogLevel::Error, std::string(message) + "\n" + StackTrace(2));
}

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
void Debug::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

#ifdef __EMSCRIPTEN__
// A browser has no back trace of native frames; its own call stack names the wasm functions.
std::string Debug::StackTrace(int skipFrames) {
    char text[8192];
    const int n = emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_DEMANGLE, text, sizeof text);
    std::string out;
    std::string_view rest(text, n > 0 ? std::strlen(text) : 0);
    for (int line = 0; !rest.empty(); ++line) {
        const size_t end = rest.find('\n');
        std::string_view frame = rest.substr(0, end);
        if (line > skipFrames && !frame.empty()) out += "  at " + std::string(frame) + "\n";
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return out;
}
#else
std::string Debug::StackTrace(int skipFrames) {
    void* frames[48];
    int n = backtrace(frames, 48);
    // backtrace_symbols returns one malloc'd block holding the strings too, so freeing the outer
    // pointer is enough. If it returns null, each frame prints as "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::string out;
    for (int i = skipFrames; i < n; ++i) {
        std::string line = symbols ? symbols.get()[i] : "?";
        // "binary(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
        auto open = line.find('(');
        auto plus = line.find('+', open == std::string::npos ? 0 : open);
        // "app(_Z3foov+0x12)" yields "_Z3foov" and prints as "foo()"; "app(+0x12)" has no name
        // between the marks and stays as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> demangled(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            // A name that is not a mangled C++ one fails here, and the raw line is kept.
            if (status == 0 && demangled) line = std::string(demangled.get());
        }
        out += "  at " + line + "\n";
    }
    return out;
}
#endif

LogCapture::LogCapture(bool silenceConsole) {
    // The sink holds `this`, so the object must stay at its address, and the destructor must
    // remove the sink before m_Lines is destroyed.
    m_SinkId = Debug::AddSink([this](LogLevel level, std::string_view text) {
        m_Lines.push_back({level, std::string(text)});
    });
    if (silenceConsole) {
        ++State().consoleMuted;
        m_RestoreConsole = true;
    }
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(m_SinkId);
    if (m_RestoreConsole) --State().consoleMuted;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : m_Lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& l : m_Lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : m_Lines) n += l.level == level;
    return n;
}

}  // namespace engine
