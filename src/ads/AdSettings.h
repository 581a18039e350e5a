#pragma once
// Application and ad unit ids per platform, and the answers of the local test network: content
// ("Data/AdSettings"), chosen per build, never literals in code.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "packages/adsdk/AdTypes.h"

namespace game {

struct AdPlatformIds {
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string splashUnitId;
    std::string splashFallbackAppId;
    std::string splashFallbackUnitId;
};

struct AdSettings {
    static constexpr const char* ResourcePath = "Data/AdSettings";

    AdPlatformIds android;
    AdPlatformIds ios;
    AdPlatformIds test;  // desktop and tests: the local test network
    adsdk::TestNetworkConfig testNetwork;

    // Missing or malformed settings are reported and leave the ids empty (every request then
    // fails in the network, and the game goes on without ads).
    static AdSettings Load(const char* resourcePath = ResourcePath);
    // The settings document as read from the asset; source names it in messages.
    static AdSettings FromJson(const nlohmann::json& root, const std::string& source);
};

}  // namespace game
