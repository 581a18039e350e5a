#pragma once
// The application version and the build-number resource as numbers and labels.
// The resource "buildNumber" holds "label:digits"; the last digit is the build type.
#include <ctime>
#include <string>
#include <string_view>

namespace game {

enum class BuildType { Alpha = 0, Beta = 1, RC = 2, Release = 3 };

class AppBuildInfo {
public:
    static constexpr const char* appBuildFile = "buildNumber.txt";
    static constexpr int kFallbackBuild = 1906170;

    // "1.2.3" -> 1002003.
    static int appVersion();
    static std::string appVersionString();
    // 1002003 -> "1.02.003"; "" (after an error line) for a text that is not a number.
    static std::string ParseAppVersion(std::string_view text);
    // The digits after the first ":" of the build-number resource; 0 when it is missing.
    static int buildNumber();
    // The build number without its type digit, with the type's suffix (".Alpha", ".Beta",
    // ".RC", none for a release).
    static std::string appBuildString();
    static std::string GetVersionDesc();
    // Two-digit year, month, day and hour of the local time, then the type digit.
    static int GetBuild(BuildType type);
    static std::string GetBuildStrWithoutBuildType(BuildType type);
    // Whether the build-number file below the resources folder names an alpha build (also
    // when it is missing or unreadable).
    static bool IsAlpha();

    // The rules above on given inputs.
    static int VersionNumber(std::string_view version);
    static int BuildNumberOf(std::string_view buildText);
    static std::string BuildStringOf(std::string_view buildText);
    static int BuildAt(BuildType type, const std::tm& localTime);
    static bool IsAlphaText(std::string_view buildText);
};

}  // namespace game
