#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "base/ObjectBounds.h"
#include "battle/Block.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "blade/KnifeLightPlayer.h"
#include "enemies/hostages/HangFiveCtrl.h"
#include "enemies/hostages/Hostage.h"
#include "enemies/hostages/HostageLock.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "packages/slicing/Sliceable.h"
#include "props/BoxesWall.h"
#include "props/CubeCtrl.h"
#include "props/Wall.h"
#include "roles/ColliderTrigger.h"
#include "screens/ResultSceneUI.h"

namespace game {

using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

namespace {

// Before the bot looks for a battle again when there is none (scene loads, splash).
constexpr int LookInterval = 15;

// Whether `text` holds `word` (lower case) in any case; looked at for every button every frame,
// so without a lower-cased copy of each name.
bool ContainsWord(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < word.size() && std::tolower(static_cast<unsigned char>(text[at + k])) == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

// The result screen's ways on: after a win "next" once paid and the button that gives up the
// multiplier and goes on; after a loss, playing the level again.
bool IsGoOnButton(const engine::GameObject& go, bool lost) {
    const std::string& n = go.name();
    if (lost) return ContainsWord(n, "again");
    return ContainsWord(n, "next") || ContainsWord(n, "loseit");
}

// Asked of the result panel the button is on, without a search of the scenes; a button on no
// panel asks the one on screen.
bool ResultShowsALoss(const engine::Button& button) {
    const ResultSceneUI* panel = button.gameObject()->GetComponentInParent<ResultSceneUI>();
    if (!panel) panel = engine::FindObjectOfType<ResultSceneUI>();
    return panel && panel->data() && !panel->data()->win;
}

Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

AutoplayBot::AutoplayBot(uint32_t seed) : m_Random(seed) {}

AutoplayBot* AutoplayBot::Install(engine::Engine& engine) {
    auto bot = std::make_unique<AutoplayBot>(engine.config().seed);
    AutoplayBot* raw = bot.get();
    // The bot's finger is a touch screen's.
    engine::Input::SetTouchSupported(true);
    engine.AddSystem(std::move(bot));
    return raw;
}

void AutoplayBot::OnShutdown() {
    m_Gesture.clear();
}

void AutoplayBot::OnLateUpdate() {
    if (!m_Gesture.empty()) {
        const InputEvent e = m_Gesture.front();
        m_Gesture.pop_front();
        m_FingerDown = e.type == InputEvent::Type::TouchDown || e.type == InputEvent::Type::TouchMove;
        engine::Input::QueueEvent(e);
        return;
    }
    if (engine::Time::realtimeSinceStartupAsDouble() < m_WaitUntil) return;
    Decide();
}

void AutoplayBot::Drag(Vector2 from, Vector2 to) {
    const float length = (to - from).magnitude();
    const int steps = std::clamp(static_cast<int>(std::ceil(length / StrokeStep)), 6, 28);
    m_Gesture.push_back(InputEvent::TouchDown(Finger, from));
    for (int i = 1; i <= steps; ++i)
        m_Gesture.push_back(
            InputEvent::TouchMove(Finger, Vector2::Lerp(from, to, static_cast<float>(i) / steps)));
    m_Gesture.push_back(InputEvent::TouchUp(Finger, to));
}

void AutoplayBot::Tap(Vector2 at) {
    m_Gesture.push_back(InputEvent::TouchDown(Finger, at));
    m_Gesture.push_back(InputEvent::TouchUp(Finger, at));
}

void AutoplayBot::Decide() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (PressGoOnButton()) {
        m_WaitUntil = now + ButtonPause;
        return;
    }
    if (!m_Battle) {
        if (engine::Time::frameCount() - m_LastLookFrame < LookInterval) return;
        m_LastLookFrame = engine::Time::frameCount();
        m_Battle = engine::FindObjectOfType<MBattleController>();
        if (!m_Battle) return;
    }
    MBattleController& battle = *m_Battle;
    if (!battle.GameStarted()) {
        // The home state waits for a first drag on the pad.
        const Vector2 s = ScreenSize();
        Drag({s.x * 0.5f, s.y * 0.3f}, {s.x * 0.5f + m_Random.Range(-40.0f, 40.0f), s.y * 0.45f});
        m_WaitUntil = now + ButtonPause;
        return;
    }
    if (battle.GamePlaying()) PlayRound(battle);
}

bool AutoplayBot::PressGoOnButton() {
    // Looked for every frame: the live widgets are few, the scenes' objects are many. Only when
    // several buttons would do does the scene order decide, as a search of the scenes finds them.
    std::vector<engine::Button*> buttons;
    for (engine::Selectable* s : engine::Selectable::allSelectables())
        if (auto* b = engine::ComponentCast<engine::Button>(s); b && b->IsInteractable())
            if (IsGoOnButton(*b->gameObject(), false) || IsGoOnButton(*b->gameObject(), true))
                buttons.push_back(b);
    if (buttons.empty()) return false;
    const bool lost = ResultShowsALoss(*buttons.front());
    std::erase_if(buttons, [lost](const engine::Button* b) { return !IsGoOnButton(*b->gameObject(), lost); });
    if (buttons.size() > 1) {
        buttons.clear();
        engine::FindObjectsOfType(buttons);
    }
    for (engine::Button* b : buttons) {
        if (!b->IsInteractable() || !IsGoOnButton(*b->gameObject(), lost)) continue;
        auto* rect = b->gameObject()->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Canvas* canvas = b->gameObject()->GetComponentInParent<engine::Canvas>();
        const engine::Camera* cam =
            canvas && canvas->rootCanvas() ? canvas->rootCanvas()->eventCamera() : nullptr;
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        Vector2 centre;
        for (const Vector3& c : corners)
            centre += engine::RectTransformUtility::WorldToScreenPoint(cam, c) * 0.25f;
        Tap(centre);
        ++m_Buttons;
        return true;
    }
    return false;
}

std::optional<ScreenBox> AutoplayBot::OnScreen(const engine::GameObject* go,
                                               MBattleController& battle) const {
    return BoxOnScreen(RenderedBounds(go), battle);
}

std::optional<ScreenBox> AutoplayBot::LockOnScreen(const engine::GameObject* lock,
                                                   MBattleController& battle) const {
    // A lock is cut where its trigger volume is, not along the whole rope to the post.
    const auto* hostageLock = lock->GetComponent<HostageLock>();
    const ColliderTrigger* trigger = hostageLock ? hostageLock->sliceTrigger.get() : nullptr;
    if (!trigger) trigger = lock->GetComponentInChildren<ColliderTrigger>();
    std::optional<engine::Bounds> cut;
    if (trigger) {
        std::vector<engine::Collider*> colliders;
        trigger->gameObject()->GetComponents(colliders);
        for (const engine::Collider* c : colliders) {
            auto b = ColliderBounds(*c);
            if (!b) continue;
            if (cut)
                cut->Encapsulate(*b);
            else
                cut = b;
        }
    }
    return BoxOnScreen(cut ? cut : RenderedBounds(lock), battle);
}

std::optional<ScreenBox> AutoplayBot::BoxOnScreen(const std::optional<engine::Bounds>& bounds,
                                                  MBattleController& battle) const {
    engine::Camera* cam = battle.Camera();
    if (!cam || !bounds) return std::nullopt;
    const Vector3 lo = bounds->min(), hi = bounds->max();
    ScreenBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 p = cam->WorldToScreenPoint(corner);
        if (p.z <= 0) return std::nullopt;
        box.min = Vector2::Min(box.min, {p.x, p.y});
        box.max = Vector2::Max(box.max, {p.x, p.y});
    }
    const Vector2 s = ScreenSize();
    if (box.max.x < 0 || box.max.y < 0 || box.min.x > s.x || box.min.y > s.y) return std::nullopt;
    return box;
}

void AutoplayBot::AddTargets(Block& block, MBattleController& battle, std::vector<StrokeTarget>& targets,
                             std::vector<StrokeTarget>& lockTargets, std::vector<StrokeGroup>& groups) const {
    engine::GameObject* go = block.go();
    // A hostage is freed lock by lock, never through its body.
    std::vector<HostageLock*> locks;
    go->GetComponentsInChildren(locks);
    if (!locks.empty()) {
        // A hung hostage falls when too many holds go before the last: the rest is cut at once.
        int group = -1;
        if (const auto* rig = go->GetComponentInChildren<HangFiveCtrl>()) {
            int uncut = 0;
            for (HostageLock* lock : locks) uncut += lock->isDead() ? 0 : 1;
            group = static_cast<int>(groups.size());
            groups.push_back({rig->fallCutCount - 1 - (static_cast<int>(locks.size()) - uncut)});
        }
        for (HostageLock* lock : locks)
            if (!lock->isDead())
                if (auto box = LockOnScreen(lock->gameObject(), battle))
                    lockTargets.push_back({*box, LockWeight, group});
        return;
    }
    // A wall falls part by part: aim at what is left of it, each part counting for a share of
    // the wall, so that a stroke through many of them is worth a soldier.
    std::vector<engine::GameObject*> parts;
    if (auto* wall = dynamic_cast<Wall*>(&block)) {
        for (CubeCtrl* cube : wall->requiredCubes())
            if (!cube->dead) parts.push_back(cube->gameObject());
    } else if (auto* boxes = dynamic_cast<BoxesWall*>(&block)) {
        for (const auto& box : boxes->sliceObjs())
            if (box && !box->isDead() && box->gameObject()->activeInHierarchy())
                parts.push_back(box->gameObject());
    } else {
        // An enemy: it comes for the player, so it goes first.
        if (auto box = OnScreen(go, battle)) targets.push_back({*box, EnemyWeight});
        return;
    }
    const float share = std::min(1.0f, WallShare / static_cast<float>(std::max<size_t>(parts.size(), 1)));
    for (engine::GameObject* part : parts)
        if (auto box = OnScreen(part, battle)) targets.push_back({*box, share});
    if (parts.empty())
        if (auto box = OnScreen(go, battle)) targets.push_back({*box, 1});
}

void AutoplayBot::PlayRound(MBattleController& battle) {
    BlockRound* round = battle.curRound();
    if (!round || !round->active()) return;
    // A blade still in flight may yet finish the target.
    // (A blade that met something it cannot cut may hang in the air: the wait has a limit.)
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (now - m_LastStroke < BladeWaitLimit)
        for (const KnifeLightPlayer* blade : KnifeLightPlayer::Live())
            if (blade->active()) return;

    // What to cut: the live parts of each block.
    std::vector<StrokeTarget> targets, locks;
    std::vector<StrokeGroup> groups;
    std::vector<ScreenBox> avoid;
    for (Block* block : round->enemies())
        if (!block->isDead() && block->go() && block->go()->activeInHierarchy())
            AddTargets(*block, battle, targets, locks, groups);
    // A blade kills a hostage by entering its own volume (the body's shape, not its arms).
    if (engine::Transform* logic = battle.logicItemsParent())
        for (Hostage* hostage : logic->gameObject()->GetComponentsInChildren<Hostage>()) {
            const engine::CapsuleCollider* body = hostage->capsuleCollider();
            const auto bounds = body ? ColliderBounds(*body) : RenderedBounds(hostage->gameObject());
            if (auto box = BoxOnScreen(bounds, battle)) avoid.push_back(*box);
        }
    // Enemies and walls before locks: a sleeping guard wakes at a cut lock and goes for its
    // hostage.
    std::optional<Stroke> stroke;
    if (!targets.empty()) stroke = StrokePlanner::PlanBest(targets, avoid, ScreenSize(), m_Random, groups);
    if (!stroke && !locks.empty()) {
        targets.insert(targets.end(), locks.begin(), locks.end());
        stroke = StrokePlanner::PlanBest(targets, avoid, ScreenSize(), m_Random, groups);
    }
    if (stroke) {
        Drag(stroke->from, stroke->to);
        ++m_Strokes;
        m_LastStroke = now;
    }
    m_WaitUntil = engine::Time::realtimeSinceStartupAsDouble() + StrokePause;
}

}  // namespace game
