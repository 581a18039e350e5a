/*
 * Fills AdSettings from a JSON asset. Load fetches the asset and passes its data to FromJson,
 * which goes through the document with a Reader. The Reader copies a value when its type is right;
 * otherwise it logs the place and leaves the target as it was, so one pass can report several
 * mistakes and still return settings. A missing key is no error: the member keeps its default. The
 * test ids are read before the test network, which takes its appId from them.
 */
#include "ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include "base/GameDebug.h"
#include "engine/core/JsonInput.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

using nlohmann::json;

struct Reader {
    std::string file;
    bool ok = true;

    // Logs a line such as "Data/AdSettings: android.appId: expected a string"; reading then goes
    // on with the next value.
    void Problem(const std::string& where, const std::string& what) {
        ok = false;
        GameDebug::LogError(fmt::format("{}: {}: {}", file, where, what));
    }
    void String(const json& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // A JSON null counts as present and is reported as a wrong type; to keep the default, the
        // key has to be left out.
        if (!it->is_string()) return Problem(where + "." + key, "expected a string");
        out = it->get<std::string>();
    }
    void Float(const json& obj, const char* key, float& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Whole numbers pass too: 3 is stored as 3.0f, while the text "3" is reported.
        if (!it->is_number()) return Problem(where + "." + key, "expected a number");
        out = it->get<float>();
    }
    void Ids(const json& root, const char* key, AdPlatformIds& ids) {
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_object()) return Problem(key, "expected an object");
        // The section key doubles as the path prefix, so a bad banner id under ios is reported as
        // ios.bannerUnitId.
        String(*it, "appId", ids.appId, key);
        String(*it, "bannerUnitId", ids.bannerUnitId, key);
        String(*it, "interstitialUnitId", ids.interstitialUnitId, key);
        String(*it, "rewardedUnitId", ids.rewardedUnitId, key);
        String(*it, "splashUnitId", ids.splashUnitId, key);
        String(*it, "splashFallbackAppId", ids.splashFallbackAppId, key);
        String(*it, "splashFallbackUnitId", ids.splashFallbackUnitId, key);
    }
    // E is deduced from out, so callers can write the names as nested braces without spelling out
    // the pair type. Names must match exactly, case included.
    template <class E>
    void Enum(const json& obj, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string())
            for (auto& [name, value] : names)
                if (it->get<std::string>() == name) {
                    out = value;
                    return;
                }
        // Reached both by a string that matches no name and by a value that is not a string; a
        // match has already returned. out keeps its former value.
        Problem(where + "." + key, "unknown value " + engine::JsonQuote(*it));
    }
    void Unit(const json& u, adsdk::TestAdUnit& unit, const std::string& where) {
        if (!u.is_object()) return Problem(where, "expected an object");
        String(u, "unitId", unit.unitId, where);
        Enum(u, "kind", unit.kind,
             {{"splash", adsdk::AdKind::Splash},
              {"rewardedVideo", adsdk::AdKind::RewardedVideo},
              {"fullScreenVideo", adsdk::AdKind::FullScreenVideo},
              {"banner", adsdk::AdKind::Banner}},
             where);
        Float(u, "fill", unit.fill, where);
        Float(u, "loadLatency", unit.loadLatency, where);
        Float(u, "watchSeconds", unit.watchSeconds, where);
        Float(u, "closeAfterSeconds", unit.closeAfterSeconds, where);
        Enum(u, "behaviour", unit.behaviour,
             {{"watchToEnd", adsdk::UserBehaviour::WatchToEnd},
              {"skip", adsdk::UserBehaviour::Skip},
              {"closeEarly", adsdk::UserBehaviour::CloseEarly},
              {"neverClose", adsdk::UserBehaviour::NeverClose}},
             where);
        Enum(u, "showFailure", unit.showFailure,
             {{"none", adsdk::ShowFailure::None},
              {"renderFail", adsdk::ShowFailure::RenderFail},
              {"videoError", adsdk::ShowFailure::VideoError},
              {"showFail", adsdk::ShowFailure::ShowFail}},
             where);
        if (auto it = u.find("rewardVerified"); it != u.end()) {
            if (it->is_boolean())
                unit.rewardVerified = it->get<bool>();
            else
                Problem(where + ".rewardVerified", "expected a boolean");
        }
    }
};

}  // namespace

AdSettings AdSettings::Load(const char* resourcePath) {
    AdSettings s;
    auto* asset = engine::Resources::Load<engine::JsonAsset>(resourcePath);
    if (!asset) {
        GameDebug::LogError(fmt::format("ad settings '{}' not found; ads are off", resourcePath));
        return s;
    }
    // The path goes along as the source, so messages name the asset.
    return FromJson(asset->data, resourcePath);
}

AdSettings AdSettings::FromJson(const nlohmann::json& root, const std::string& source) {
    AdSettings s;
    Reader r{source};
    if (!root.is_object()) {
        r.Problem("(root)", "expected an object");
        return s;
    }
    r.Ids(root, "android", s.android);
    r.Ids(root, "ios", s.ios);
    r.Ids(root, "test", s.test);
    if (auto net = root.find("testNetwork"); net != root.end()) {
        if (!net->is_object()) {
            r.Problem("testNetwork", "expected an object");
        } else {
            s.testNetwork.appId = s.test.appId;
            if (auto seed = net->find("seed"); seed != net->end()) {
                // The parser stores 7 as unsigned; -1 and 7.0 get other number types and are
                // reported, leaving the seed at its default. A document built in C++ from a plain
                // int 7 holds a signed number and is reported as well.
                if (seed->is_number_unsigned())
                    s.testNetwork.seed = seed->get<std::uint32_t>();
                else
                    r.Problem("testNetwork.seed", "expected a non-negative integer");
            }
            if (auto units = net->find("units"); units != net->end()) {
                if (!units->is_array()) {
                    r.Problem("testNetwork.units", "expected an array");
                } else {
                    for (size_t i = 0; i < units->size(); ++i) {
                        adsdk::TestAdUnit unit;
                        r.Unit((*units)[i], unit, fmt::format("testNetwork.units[{}]", i));
                        // One unit is added per array element, so units[2] in a message is also
                        // index 2 in the list; values that failed to read keep their defaults.
                        s.testNetwork.units.push_back(unit);
                    }
                }
            }
        }
    }
    return s;
}

}  // namespace game
