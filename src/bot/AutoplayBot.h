#pragma once
// The autoplay bot: a finger of its own. It reads the game the way a player looks at the
// screen (the battle controller's current round and its live blocks, seen through the battle
// camera; the buttons of the result screen) and answers with touches queued into the frame's
// input, the same way the window's and a script's events arrive. It never calls into the game.
//
// It starts the battle with a drag, draws strokes across the round's targets (a hostage's
// locks rather than the hostage, far from it), waits while a blade flies, looks again at what is
// still alive and strikes again, and on the result screen presses the button that goes on to
// the next level, or after a loss the one that plays the level again. Its choices come from its own random
// numbers, seeded by --seed, so the same seed plays the same game.
#include <deque>
#include <optional>
#include <vector>

#include "bot/StrokePlanner.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Bounds.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class Block;
class MBattleController;

class AutoplayBot final : public engine::EngineSystem {
public:
    static constexpr int Finger = 0;
    // Seconds to wait after a stroke before looking again, and after pressing a button.
    static constexpr float StrokePause = 0.35f;
    static constexpr float ButtonPause = 1.0f;
    // Longest wait for a flying blade before drawing again.
    static constexpr float BladeWaitLimit = 2.5f;
    // What a cut is worth: an enemy, a hostage's lock, a whole wall (shared by its parts).
    static constexpr float EnemyWeight = 1.5f;
    static constexpr float LockWeight = 1.0f;
    static constexpr float WallShare = 4.0f;
    // Pixels the finger moves per frame while drawing.
    static constexpr float StrokeStep = 16.0f;

    explicit AutoplayBot(uint32_t seed);

    // Adds the bot to the engine's frame loop, seeded from the engine's seed.
    static AutoplayBot* Install(engine::Engine& engine);

    // After every behaviour's LateUpdate: one touch event of the current gesture for the next
    // frame, or, with none under way, a look at the game and maybe a new gesture.
    void OnLateUpdate() override;
    void OnShutdown() override;

    int strokesDrawn() const { return m_Strokes; }
    int buttonsPressed() const { return m_Buttons; }

private:
    void Decide();
    bool PressGoOnButton();
    void PlayRound(MBattleController& battle);
    // The screen boxes worth cutting of a live block of the round: enemies' and walls' into
    // `targets`, hostages' locks (and their groups' rules) into `lockTargets`.
    void AddTargets(Block& block, MBattleController& battle, std::vector<StrokeTarget>& targets,
                    std::vector<StrokeTarget>& lockTargets, std::vector<StrokeGroup>& groups) const;
    void Drag(engine::Vector2 from, engine::Vector2 to);
    void Tap(engine::Vector2 at);
    // Screen box of a world object seen by the battle camera; none when it is not in front.
    std::optional<ScreenBox> OnScreen(const engine::GameObject* go, MBattleController& battle) const;
    // Where a hostage's lock is cut (its trigger), on the screen.
    std::optional<ScreenBox> LockOnScreen(const engine::GameObject* lock, MBattleController& battle) const;
    std::optional<ScreenBox> BoxOnScreen(const std::optional<engine::Bounds>& bounds,
                                         MBattleController& battle) const;

    engine::RandomStream m_Random;
    std::deque<engine::InputEvent> m_Gesture;
    engine::Ref<MBattleController> m_Battle;
    double m_WaitUntil = 0;
    double m_LastStroke = -1000;
    bool m_FingerDown = false;
    int m_Strokes = 0;
    int m_Buttons = 0;
    int m_LastLookFrame = -1000;
};

}  // namespace game
