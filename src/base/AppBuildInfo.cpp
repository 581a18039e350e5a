/*
 * Turns the app's version text and the build text into numbers and display strings. Build text is
 * cut down by BuildDigits to the digits after its colon, of which the last is the build type.
 * BuildAt composes a number from a clock time with the type put last. VersionNumber packs dotted
 * text into one int with three decimal digits per part, and ParseAppVersion unpacks such a number
 * into text.
 */
#include "base/AppBuildInfo.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "base/ResourceManager.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"

namespace game {

namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    // A text of blanks only ends here; substr would throw if given npos as its start.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool AllDigits(std::string_view s) {
    // Refusing empty text lets the callers of BuildDigits take the last digit without a further
    // test.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> ToInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12a" stops at the 'a' and gives none, as does a number too
    // large for an int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The trimmed digits after the first ':'; none when the text has no such part.
std::optional<std::string_view> BuildDigits(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view digits = Trim(text.substr(colon + 1));
    if (!AllDigits(digits)) return std::nullopt;
    return digits;
}

std::optional<std::string> BuildResourceText() {
    auto* asset = ResourceManager::Load<engine::TextAsset>("buildNumber");
    if (!asset) return std::nullopt;
    return asset->text;
}

}  // namespace

int AppBuildInfo::VersionNumber(std::string_view version) {
    if (version.empty()) {
        GameDebug::LogError("版本为空");
        return 0;
    }
    std::string kept;
    int dots = 0;
    for (char c : version) {
        if (c == '.') {
            if (++dots > 2) {
                GameDebug::LogError(fmt::format("版本格式错误: {}", version));
                break;
            }
            kept += c;
        } else if (c >= '0' && c <= '9') {
            kept += c;
        }
    }
    std::vector<std::string> parts;
    std::stringstream ss(kept);
    for (std::string part; std::getline(ss, part, '.');) parts.push_back(part);
    // getline yields no empty part after a final dot. With it added, "1.2." gives 1002000; without
    // it, the parts would shift and give 1002.
    if (!kept.empty() && kept.back() == '.') parts.emplace_back();
    int result = 0, scale = 1;
    // Parts are weighed from the right: 1.2.3 gives 3 + 2 * 1000 + 1 * 1000000 = 1002003, while
    // 1.2 gives 1002. Three parts of three digits at most keep the sum within 999999999, which
    // fits an int.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it, scale *= 1000) {
        if (it->empty()) continue;
        if (it->size() > 3) {
            GameDebug::LogError(fmt::format("版本格式错误: {}", version));
            return 0;
        }
        result += *ToInt(*it) * scale;
    }
    return result;
}

int AppBuildInfo::appVersion() {
    return VersionNumber(engine::Application::version());
}

std::string AppBuildInfo::appVersionString() {
    return engine::Application::version();
}

std::string AppBuildInfo::ParseAppVersion(std::string_view text) {
    const std::string_view t = Trim(text);
    // The digit test comes first because ToInt alone would accept a minus sign.
    const auto v = AllDigits(t) ? ToInt(t) : std::nullopt;
    if (!v) {
        GameDebug::LogError(fmt::format("version parse error,appVersionStr:{}", text));
        return {};
    }
    // For example, 1002003 becomes "1.02.003".
    return fmt::format("{}.{:02}.{:03}", *v / 1000000, *v / 1000 % 1000, *v % 1000);
}

int AppBuildInfo::BuildNumberOf(std::string_view buildText) {
    const auto digits = BuildDigits(buildText);
    // Digits too long for an int count as malformed here, whereas BuildStringOf works on the text
    // and takes them at full length.
    const auto v = digits ? ToInt(*digits) : std::nullopt;
    if (!v) {
        GameDebug::LogError(fmt::format("build number is malformed: {}", buildText));
        return 0;
    }
    return *v;
}

int AppBuildInfo::buildNumber() {
    const auto text = BuildResourceText();
    if (!text) return 0;  // the loader has logged the missing resource
    return BuildNumberOf(*text);
}

std::string AppBuildInfo::BuildStringOf(std::string_view buildText) {
    const auto digits = BuildDigits(buildText);
    if (!digits) {
        GameDebug::LogError(fmt::format("build number is malformed: {}", buildText));
        return std::to_string(kFallbackBuild);
    }
    // "123" splits into "12" and type '3' and gives "12"; "120" gives "12.Alpha".
    const std::string head(digits->substr(0, digits->size() - 1));
    const char type = digits->back();
    switch (type) {
        case '0':
            return head + ".Alpha";
        case '1':
            return head + ".Beta";
        case '2':
            return head + ".RC";
        case '3':
            return head;
        default:
            GameDebug::LogError(fmt::format("未定义的buildType,value:{}", type));
            return head + ".Alpha";
    }
}

std::string AppBuildInfo::appBuildString() {
    const auto text = BuildResourceText();
    // A missing resource goes on as text without a colon, so BuildStringOf logs it and answers the
    // fallback build.
    return BuildStringOf(text ? *text : std::string());
}

std::string AppBuildInfo::GetVersionDesc() {
    return fmt::format("ver:{}", engine::Application::version());
}

int AppBuildInfo::BuildAt(BuildType type, const std::tm& t) {
    // tm counts years from 1900 and months from 0. 5 March 2024, 14 h, with a type of value 1
    // gives "240305141", nine digits that fit an int.
    const std::string digits = fmt::format("{:02}{:02}{:02}{:02}{}", (t.tm_year + 1900) % 100, t.tm_mon + 1,
                                           t.tm_mday, t.tm_hour, static_cast<int>(type));
    return ToInt(digits).value_or(kFallbackBuild);
}

int AppBuildInfo::GetBuild(BuildType type) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return kFallbackBuild;
    return BuildAt(type, local);
}

std::string AppBuildInfo::GetBuildStrWithoutBuildType(BuildType type) {
    std::string s = std::to_string(GetBuild(type));
    // Drops the type digit that BuildAt put last: 240305141 becomes "24030514".
    s.pop_back();
    return s;
}

bool AppBuildInfo::IsAlphaText(std::string_view buildText) {
    const auto digits = BuildDigits(buildText);
    // Malformed text counts as alpha, just as an unreadable file does in IsAlpha.
    return !digits || digits->back() == '0';
}

bool AppBuildInfo::IsAlpha() {
    // The same file as the resource, read from disk.
    auto text = engine::ReadFile(engine::Resources::RootDirectory() + "/" + appBuildFile);
    return !text || IsAlphaText(*text);
}

}  // namespace game
