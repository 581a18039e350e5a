/*
 * Holds the process-wide state behind Application's static methods. Strings and the language
 * override live in one AppState under its mutex, while the numbers and flags are separate atomics
 * that are read without it. The two folders are worked out on first request and then remembered,
 * until a setter replaces or clears them. The language comes from the override or else from the
 * environment, by way of SystemLanguageFromLocale. Quit, focus and pause are plain flags to be
 * polled, except that entering pause also saves the preferences.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <pwd.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Prefs.h"

namespace engine {
namespace {

// The part of the state that needs a lock, since strings and the optional cannot be read while
// another thread writes them. Take mutex before touching a field; it is not recursive, so a method
// holding it must not call another one that locks.
struct AppState {
    std::mutex mutex;
    std::string persistentPath;  // empty: the default
    // True once the folder is known to exist. Changing persistentPath must clear it, or the new
    // folder would not be created.
    bool persistentPathReady = false;
    std::string dataPath;
    std::optional<SystemLanguage> languageOverride;
    std::string productName = "Game";
};

// Built on first use, so it also works when called from another file's static initialiser; the
// language makes that first construction thread-safe.
AppState& State() {
    static AppState state;
    return state;
}

// Each value stands alone and no reader needs two of them to agree, apart from the quit and
// restart pair, whose order Restart takes care of.
std::atomic<int> g_TargetFrameRate{-1};
std::atomic<int> g_SleepTimeout{SleepTimeout::SystemSetting};
std::atomic<bool> g_Quitting{false};
std::atomic<bool> g_Restart{false};
std::atomic<bool> g_Focused{true};
std::atomic<bool> g_Paused{false};

// An unset variable and an empty one look the same to callers.
std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Tries HOME, then the user database, then the current folder, so the result is not empty unless
// the database holds an empty entry.
std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string DefaultPersistentPath(const std::string& product) {
    // Relative values are invalid by the XDG rules and are ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + product;
    // With HOME=/home/u and product "Game" this gives /home/u/.local/share/Game.
    return HomeFolder() + "/.local/share/" + product;
}

std::string DefaultDataPath() {
    std::error_code ec;
    // The link names the running executable whatever the current folder is. Where /proc does not
    // exist, ec is set and the build-time folder below is used.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return LS_SOURCE_ASSETS_DIR;
}

// Works byte by byte, which is enough for locale subtags.
std::string Lower(std::string_view s) {
    std::string out(s);
    // Through unsigned char, because tolower is undefined for negative values other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Codes must be lower case, as the lookup compares them with lowered text. Several codes may share
// a language; zh is absent because it is handled before the table is searched.
struct LanguageCode {
    const char* code;
    SystemLanguage language;
};

// ISO 639-1 codes (and the old ones some systems still use: iw, in, sh).
constexpr LanguageCode kLanguageCodes[] = {
    {"en", SystemLanguage::English},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"es", SystemLanguage::Spanish},
    {"ru", SystemLanguage::Russian},       {"af", SystemLanguage::Afrikaans},
    {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},
    {"ca", SystemLanguage::Catalan},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},         {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

}  // namespace

// Answers string literals, so the pointer stays valid and must not be freed. A new enum value
// needs its own case here, or it is reported as "Unknown".
const char* SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Afrikaans:
            return "Afrikaans";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Basque:
            return "Basque";
        case SystemLanguage::Belarusian:
            return "Belarusian";
        case SystemLanguage::Bulgarian:
            return "Bulgarian";
        case SystemLanguage::Catalan:
            return "Catalan";
        case SystemLanguage::Czech:
            return "Czech";
        case SystemLanguage::Danish:
            return "Danish";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::Estonian:
            return "Estonian";
        case SystemLanguage::Faroese:
            return "Faroese";
        case SystemLanguage::Finnish:
            return "Finnish";
        case SystemLanguage::Greek:
            return "Greek";
        case SystemLanguage::Hebrew:
            return "Hebrew";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Hungarian:
            return "Hungarian";
        case SystemLanguage::Icelandic:
            return "Icelandic";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Latvian:
            return "Latvian";
        case SystemLanguage::Lithuanian:
            return "Lithuanian";
        case SystemLanguage::Norwegian:
            return "Norwegian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Romanian:
            return "Romanian";
        case SystemLanguage::SerboCroatian:
            return "SerboCroatian";
        case SystemLanguage::Slovak:
            return "Slovak";
        case SystemLanguage::Slovenian:
            return "Slovenian";
        case SystemLanguage::Swedish:
            return "Swedish";
        case SystemLanguage::Thai:
            return "Thai";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
        case SystemLanguage::Unknown:
            return "Unknown";
    }
    // Reached by an integer cast to the enum that matches no enumerator, such as a stale stored
    // value.
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Drop the codeset and modifier: "zh_TW.UTF-8@radical" -> "zh_TW".
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    // Also reached when nothing stands before the codeset, as in ".UTF-8".
    if (locale.empty()) return SystemLanguage::Unknown;
    // Compared before lowering, so only these exact spellings count.
    if (locale == "C" || locale == "POSIX") return SystemLanguage::English;

    // Splits on either separator and lowers each piece: "zh-Hant-HK" becomes "zh", "hant", "hk".
    // There is at least one piece, so parts[0] below is valid.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t sep = locale.find_first_of("_-", start);
        // On the last piece sep is npos; the length is then huge and substr cuts it to what is
        // left.
        parts.push_back(Lower(locale.substr(start, sep - start)));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    const std::string& lang = parts[0];
    if (lang == "zh") {
        // A script subtag (zh-Hant-HK) or the region decides; zh alone stays undecided.
        for (size_t i = 1; i < parts.size(); ++i) {
            // The first subtag that decides wins, so in "zh-Hant-CN" the script beats the region
            // and the answer is Traditional.
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::Chinese;
    }
    // Only the language subtag counts here: "pt-BR" gives Portuguese. It must match whole, so
    // "fil" is not taken for "fi" and ends as Unknown.
    for (const auto& entry : kLanguageCodes)
        if (lang == entry.code) return entry.language;
    return SystemLanguage::Unknown;
}

// Resolves the path once and creates the folder, all under the lock, so two first callers cannot
// race. The path is returned even if the folder could not be made.
std::string Application::persistentDataPath() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // The default is fixed at this moment: a later SetProductName does not move it unless
    // SetPersistentDataPath clears the path.
    if (s.persistentPath.empty()) s.persistentPath = DefaultPersistentPath(s.productName);
    if (!s.persistentPathReady) {
        std::error_code ec;
        std::filesystem::create_directories(s.persistentPath, ec);
        // The ready flag stays false after a failure, so the next call tries again and logs again.
        // A folder that already exists is not an error.
        if (ec)
            Debug::LogErrorFormat("cannot create the persistent data folder '{}': {}", s.persistentPath,
                                  ec.message());
        else
            s.persistentPathReady = true;
    }
    return s.persistentPath;
}

// Touches no disk; the folder is created by the next persistentDataPath call.
void Application::SetPersistentDataPath(std::string path) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.persistentPath = std::move(path);
    s.persistentPathReady = false;
}

std::string Application::dataPath() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // Looked up once and kept, so an assets folder that appears later goes unnoticed until
    // SetDataPath clears the path.
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    return s.dataPath;
}

void Application::SetDataPath(std::string path) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataPath = std::move(path);
}

int Application::targetFrameRate() {
    return g_TargetFrameRate.load();
}
void Application::SetTargetFrameRate(int fps) {
    g_TargetFrameRate.store(fps);
}

// Only raises the flag and returns; the caller keeps running. Within this class only ResetForTests
// lowers it.
void Application::Quit() {
    g_Quitting.store(true);
}
bool Application::isQuitting() {
    return g_Quitting.load();
}
void Application::Restart() {
    // Raised before the quit flag, so a loop that sees isQuitting also sees restartRequested.
    g_Restart.store(true);
    Quit();
}
bool Application::restartRequested() {
    return g_Restart.load();
}

int Application::sleepTimeout() {
    return g_SleepTimeout.load();
}
void Application::SetSleepTimeout(int value) {
    g_SleepTimeout.store(value);
}

// Reads the environment afresh on each call; only the override is stored.
SystemLanguage Application::systemLanguage() {
    {
        AppState& s = State();
        std::lock_guard lock(s.mutex);
        // Tests whether an override is present, not its value, so an override of Unknown is
        // honoured too.
        if (s.languageOverride) return *s.languageOverride;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = EnvOrEmpty(name);
        // The first non-empty variable settles it, even when its locale is not recognised:
        // LC_ALL=xx_YY with LANG=de_DE gives Unknown, not German.
        if (!value.empty()) return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguageForTests(std::optional<SystemLanguage> language) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.languageOverride = language;
}

// Chosen at compile time; a target that matches none of the tests counts as Linux.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::OSXPlayer;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::version() {
    return LS_VERSION;
}
std::string Application::productName() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.productName;
}

void Application::SetProductName(std::string name) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.productName = std::move(name);
}

bool Application::isFocused() {
    return g_Focused.load();
}
void Application::SetFocused(bool focused) {
    g_Focused.store(focused);
}
bool Application::isPaused() {
    return g_Paused.load();
}

void Application::SetPaused(bool paused) {
    // The exchange reads and sets in one step, so of two threads pausing at once only one sees the
    // change and saves. Calls with true, true, false, true save twice.
    bool was = g_Paused.exchange(paused);
    if (paused && !was) Prefs::Save();
}

void Application::ResetForTests() {
    g_TargetFrameRate.store(-1);
    g_SleepTimeout.store(SleepTimeout::SystemSetting);
    g_Quitting.store(false);
    g_Restart.store(false);
    g_Focused.store(true);
    g_Paused.store(false);
    // These two setters take the mutex themselves, so it must not be held here.
    SetSystemLanguageForTests(std::nullopt);
    SetProductName("Game");
}

}  // namespace engine
