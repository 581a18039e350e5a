#pragma once
// The running application: its folders, frame rate, quit request, pause and focus state, and
// what the device says about itself (platform, language). The platform layer sets what it knows.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// Kept in this order: values may be stored as integers (preferences, analytics).
enum class SystemLanguage {
    English,
    ChineseSimplified,
    ChineseTraditional,
    Chinese,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Russian,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Czech,
    Danish,
    Dutch,
    Estonian,
    Faroese,
    Finnish,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

const char* SystemLanguageName(SystemLanguage language);

// A POSIX locale name ("zh_TW.UTF-8", "de_DE@euro", "pt-BR", "C") to a language.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// Values for Application::SetSleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Application {
public:
    // Where the game keeps its data between runs (preferences, save file, logs). Created on
    // first use. Default: $XDG_DATA_HOME/<productName>, else ~/.local/share/<productName>.
    static std::string persistentDataPath();
    // An empty path means the default.
    static void SetPersistentDataPath(std::string path);

    // The assets folder: an "assets" folder next to the executable when there is one, else the
    // source tree's.
    static std::string dataPath();
    static void SetDataPath(std::string path);  // empty: the default

    // Frames per second the loop aims for; -1 lets the platform choose.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks the app loop to stop after the current frame.
    static void Quit();
    static bool isQuitting();
    // Quit, and ask the program to start again with the same command line where the
    // platform allows it (the program does that after the loop ends).
    static void Restart();
    static bool restartRequested();

    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    // From LC_ALL, LC_MESSAGES or LANG, the first that is set.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguageForTests(std::optional<SystemLanguage> language);

    static RuntimePlatform platform();
    static bool isMobilePlatform();

    static std::string version();
    // The game's name: its window title and the folder of its data. The game sets it before
    // anything else runs; until then it is "Game".
    static std::string productName();
    static void SetProductName(std::string name);

    static bool isFocused();
    static void SetFocused(bool focused);
    static bool isPaused();
    // Pausing saves the preferences: a paused phone app may be killed without another word.
    static void SetPaused(bool paused);

    // Back to the start state (quit request, pause, focus, frame rate, sleep timeout, language
    // override); the folders are kept.
    static void ResetForTests();
};

}  // namespace engine
