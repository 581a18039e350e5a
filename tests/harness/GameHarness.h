#pragma once
// The harness a game test runs on: a headless engine with every server the program has
// (render, audio, input, physics, animation, UI, assembled as the program assembles them) and
// every game and package type registered. Only for test programs that link the game.
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "RegisterGameTypes.h"
#include "engine/platform/Servers.h"
#include "harness/Harness.h"

namespace engine::test {

// `more` plugs in what a suite adds on top (a test ad network, its own types).
inline HarnessOptions GameHarnessOptions(std::function<void(Engine&)> more = {}) {
    HarnessOptions o;
    o.install = [more = std::move(more)](Engine& e) {
        EXPECT_TRUE(InstallServers(e, {.mode = AppMode::Headless}));
        game::RegisterGameTypes();
        if (more) more(e);
    };
    return o;
}

}  // namespace engine::test
