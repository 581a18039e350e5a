/*
 * Builds each level file into a scratch scene and collects what is wrong with it as a list of
 * problems, without playing it. FileCheck does the work for one file: it loads the scene, finds
 * the battle controller, then checks the rounds and their blocks, the layers, the overlaps and the
 * goal, adding to one shared list as it goes. Most checks look through Below, which leaves out
 * objects the file switches off. RunLevelCheck sets up a headless engine, runs this over the level
 * files in number order and turns the result into an exit code.
 */
#include "levelcheck/LevelChecker.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "RegisterGameTypes.h"
#include "base/ObjectBounds.h"
#include "battle/AchievedTrigger.h"
#include "battle/Block.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/WinChecker.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Servers.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/SceneLoader.h"
#include "roles/Player.h"

namespace game {
namespace {

using engine::GameObject;

// The layers a kind of block needs, so that the blade and the round see it: the object that
// carries the kind, and the objects below it that carry a part of the given kind.
struct LayerRule {
    // Compared with the component by IsComponentKind, so the rules name kinds as text and need no
    // class here.
    const char* blockKind;
    const char* partKind;  // null: the block's own object
    const char* layer;
};
// A kind may have several rows and each is checked: a Wall needs both its CubeCtrl and its
// FieldCtrl parts on "Block". An EnemyEntity is judged by its own object alone.
constexpr LayerRule kLayerRules[] = {
    {"EnemyEntity", nullptr, "Enemy"},
    {"BoxesWall", "Sliceable", "Block"},
    {"Wall", "CubeCtrl", "Block"},
    {"Wall", "FieldCtrl", "Block"},
};

// Kinds that end a level by themselves, besides a goal trigger the player walks into.
constexpr const char* kSuccessKinds[] = {"PigShell", "AchievedTrigger"};

// Walks up from the object and puts each parent's name in front, so an object C under B under A
// gives "A/B/C".
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Active as the file says (the scratch scene never activates anything).
bool ActiveInFile(const GameObject* go) {
    // One inactive ancestor is enough to make the object inactive, so the whole chain up to the
    // root is looked at.
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// Gathers inactive objects too and then filters by the file's own flags, because in a scene that
// never goes live the engine's idea of active would leave nothing to check.
template <class T>
std::vector<T*> Below(const GameObject* root) {
    std::vector<T*> all, out;
    root->GetComponentsInChildren(all, true);
    for (T* c : all)
        if (ActiveInFile(c->gameObject())) out.push_back(c);
    return out;
}

// Asks for every component and casts each one, as Block is an interface beside Component and not a
// component type itself.
std::vector<Block*> BlocksBelow(const GameObject* root) {
    std::vector<Block*> out;
    for (engine::Component* c : Below<engine::Component>(root))
        if (auto* b = dynamic_cast<Block*>(c)) out.push_back(b);
    return out;
}

// An object counts as below itself. CheckOverlaps relies on this: a block listed under both an
// outer and an inner round is not reported as overlapping itself.
bool IsBelow(const GameObject* go, const GameObject* ancestor) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// The world box of what the object draws as the file places it and of the body on its own
// object (a character's model is only made when it wakes, its capsule is there).
std::optional<engine::Bounds> FileBounds(const GameObject* go) {
    // Stays empty until the first box arrives, so no default box at the origin stretches the
    // result. An object that draws nothing and has no collider box gives nothing, and the overlap
    // check passes over it.
    std::optional<engine::Bounds> out;
    auto add = [&out](const engine::Bounds& b) {
        if (out)
            out->Encapsulate(b);
        else
            out = b;
    };
    for (engine::Renderer* r : Below<engine::Renderer>(go)) {
        engine::Bounds b;
        if (r->enabled() && r->ComputeWorldBounds(b)) add(b);
    }
    std::vector<engine::Collider*> own;
    go->GetComponents(own);
    for (const engine::Collider* c : own)
        if (auto b = ColliderBounds(*c)) add(*b);
    return out;
}

// Reads the digits at the end of a name: "Round12" gives 12, "Round" gives -1. More than six
// digits also give -1, which keeps the value well within an int.
int TrailingNumber(const std::string& name) {
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    if (i == name.size() || name.size() - i > 6) return -1;
    return std::atoi(name.c_str() + i);
}

// Meant for one Run per object: the problems pile up in m_Problems and are handed out as a copy at
// the end.
class FileCheck {
public:
    explicit FileCheck(std::string file) : m_File(std::move(file)) {}

    std::vector<LevelProblem> Run() {
        nlohmann::json doc;
        std::string err;
        // A file that can't be read has this one problem and nothing else is tried.
        if (!engine::ReadJsonFile(m_File, doc, err)) {
            Report(nullptr, err);
            return m_Problems;
        }
        engine::Scene scratch("LevelCheck", false);
        engine::LoadReport report;
        std::vector<GameObject*> roots;
        {
            // The loader's own lines say the same as its report.
            engine::LogCapture quiet;
            roots = engine::BuildSceneObjects(doc, &scratch, m_File, report);
        }
        // Load errors don't stop the check. Whatever could be built is still examined, so one run
        // can show both kinds of problem.
        for (const std::string& e : report.errors) ReportLoad(e);

        std::vector<MBattleController*> controllers;
        for (GameObject* r : roots)
            for (MBattleController* c : Below<MBattleController>(r)) controllers.push_back(c);
        // The rounds are found through the controller, so without one the check ends here, before
        // the goal is looked at.
        if (controllers.empty()) {
            Report(nullptr, "no battle controller (MBattleController)");
            return m_Problems;
        }
        // Every controller after the first is reported, and only the first one's battle is
        // checked.
        for (size_t i = 1; i < controllers.size(); ++i)
            Report(controllers[i]->gameObject(), "a second battle controller; a level has one");
        CheckBattle(*controllers.front());
        CheckGoal(roots);
        return m_Problems;
    }

private:
    // The loader's "file: object path: problem" lines, split into their parts.
    void ReportLoad(const std::string& line) {
        // Example: with the file name and its ": " cut off, "Root/Enemy: bad value" becomes the
        // path "Root/Enemy" and the text "bad value". If there is no colon, or a quote stands
        // before it, the colon may belong to quoted text, so the whole line is kept as the text
        // with no path.
        std::string rest = line;
        if (rest.rfind(m_File + ": ", 0) == 0) rest = rest.substr(m_File.size() + 2);
        const size_t colon = rest.find(": ");
        if (colon == std::string::npos || rest.find('"') < colon) {
            m_Problems.push_back({m_File, "", rest});
            return;
        }
        m_Problems.push_back({m_File, rest.substr(0, colon), rest.substr(colon + 2)});
    }

    void Report(const GameObject* go, std::string what) {
        m_Problems.push_back({m_File, go ? PathOf(go) : "", std::move(what)});
    }

    void CheckBattle(MBattleController& battle) {
        // Player, rounds and blocks are all searched below this parent, so nothing more can be
        // checked when it is not set.
        engine::Transform* logic = battle.logicItemsParent();
        if (!logic) {
            Report(battle.gameObject(), "MBattleController.m_LogicItemsParent is not set");
            return;
        }
        const GameObject* logicGo = logic->gameObject();
        const auto players = Below<Player>(logicGo);
        if (players.empty()) Report(logicGo, "no Player below the rounds' parent");
        if (players.size() > 1) Report(players[1]->gameObject(), "a second Player");

        const auto rounds = Below<BlockRound>(logicGo);
        if (rounds.empty()) Report(logicGo, "no rounds (BlockRound)");
        int played = 0;
        std::vector<std::pair<Block*, const BlockRound*>> blocks;
        for (const BlockRound* round : rounds) {
            const GameObject* go = round->gameObject();
            const int n = TrailingNumber(go->name());
            // Counts from 1 in the order the rounds were found. With "Round1" followed by
            // "Round3", the second has n = 3 and played = 2 and is reported. A name without a
            // number gives -1 and is left alone, while a first round ending in 0 is reported.
            ++played;
            if (n >= 0 && n != played)
                Report(go, fmt::format("named round {} but played as round {}: rounds play in the order they "
                                       "stand in the file",
                                       n, played));
            if (!round->playerPos) Report(go, "BlockRound.playerPos is not set");
            const auto own = BlocksBelow(go);
            if (own.empty()) Report(go, "the round has no block");
            for (Block* b : own) blocks.emplace_back(b, round);
            // The search includes the round itself, hence the comparison.
            for (const BlockRound* inner : Below<BlockRound>(go))
                if (inner != round) Report(inner->gameObject(), "a round inside another round");
        }
        for (const auto& [block, round] : blocks) CheckLayers(*block);
        // Takes the blocks of all rounds together, so blocks of different rounds must not stand in
        // each other either.
        CheckOverlaps(blocks);
    }

    void CheckLayers(Block& block) {
        // The kind and the game object are reached through Component; a block that isn't one has
        // no layer to check here.
        auto* self = dynamic_cast<engine::Component*>(&block);
        if (!self) return;
        for (const LayerRule& rule : kLayerRules) {
            if (!IsComponentKind(*self, rule.blockKind)) continue;
            const int layer = engine::LayerMask::NameToLayer(rule.layer);
            std::vector<const GameObject*> objects;
            if (!rule.partKind) {
                objects.push_back(self->gameObject());
            } else {
                // A part is found at any depth below the block, and the block's own object counts
                // if it carries the part's kind.
                for (engine::Component* c : Below<engine::Component>(self->gameObject()))
                    if (IsComponentKind(*c, rule.partKind)) objects.push_back(c->gameObject());
            }
            for (const GameObject* go : objects)
                if (go->layer() != layer)
                    Report(go, fmt::format("{} on layer \"{}\": a {}{} needs the layer \"{}\"",
                                           rule.partKind ? rule.partKind : rule.blockKind,
                                           engine::LayerMask::LayerToName(go->layer()), rule.blockKind,
                                           rule.partKind ? "'s part" : "", rule.layer));
        }
    }

    void CheckOverlaps(const std::vector<std::pair<Block*, const BlockRound*>>& blocks) {
        std::vector<std::pair<const GameObject*, engine::Bounds>> boxes;
        for (const auto& entry : blocks) {
            const GameObject* go = entry.first->go();
            if (!go) continue;
            if (auto b = FileBounds(go)) boxes.emplace_back(go, *b);
        }
        // Each pair is met once, and the problem is put on the later block with the earlier one's
        // path in the text.
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const GameObject* a = boxes[i].first;
                const GameObject* b = boxes[j].first;
                // A block that holds another (a lock group and its guard) is one place.
                if (IsBelow(a, b) || IsBelow(b, a)) continue;
                // The shared box runs from the larger minimum to the smaller maximum. For 0 to 1
                // and 0.98 to 2 on x that is 0.02, under the tolerance of 0.05, so they only
                // touch; 0.9 to 2 would give 0.1. Boxes that are apart give a negative size. All
                // three axes must exceed the tolerance.
                const engine::Vector3 lo = engine::Vector3::Max(boxes[i].second.min(), boxes[j].second.min());
                const engine::Vector3 hi = engine::Vector3::Min(boxes[i].second.max(), boxes[j].second.max());
                const float t = LevelChecker::OverlapTolerance;
                if (hi.x - lo.x > t && hi.y - lo.y > t && hi.z - lo.z > t)
                    Report(b, fmt::format("overlaps {}", PathOf(a)));
            }
        }
    }

    // A WinChecker counts only if a trigger collider sits on it or below it. One without is
    // reported, but the search goes on, as another may still supply the goal. If none does, the
    // level gets the missing goal as a further problem.
    void CheckGoal(const std::vector<GameObject*>& roots) {
        bool goal = false;
        for (GameObject* r : roots) {
            for (WinChecker* w : Below<WinChecker>(r)) {
                const auto colliders = Below<engine::Collider>(w->gameObject());
                const bool trigger = std::any_of(colliders.begin(), colliders.end(),
                                                 [](const engine::Collider* c) { return c->isTrigger(); });
                if (trigger)
                    goal = true;
                else
                    Report(w->gameObject(), "the goal (WinChecker) has no trigger collider to walk into");
            }
            for (engine::Component* c : Below<engine::Component>(r))
                for (const char* kind : kSuccessKinds)
                    if (IsComponentKind(*c, kind) && !dynamic_cast<AchievedTrigger*>(c)) goal = true;
        }
        if (!goal) Report(nullptr, "no goal: neither a WinChecker trigger nor a level-specific success");
    }

    std::string m_File;
    std::vector<LevelProblem> m_Problems;
};

}  // namespace

std::string LevelProblem::ToString() const {
    if (objectPath.empty()) return fmt::format("{}: {}", file, what);
    return fmt::format("{}: {}: {}", file, objectPath, what);
}

std::vector<LevelProblem> LevelChecker::CheckFile(const std::string& path) {
    return FileCheck(path).Run();
}

namespace {
// N of a file named "Level<N>.json" (digits only), or nothing.
std::optional<int> LevelNumber(std::string_view name) {
    constexpr std::string_view prefix = "Level", suffix = ".json";
    // Demands at least one character between prefix and suffix, so "Level.json" stops here and the
    // later look at the first digit is valid.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int n = 0;
    // The whole middle part must be a number: "Level12.json" gives 12, while "Level3b.json" stops
    // at the b and is refused. A number too large for an int sets err. The minus sign needs its
    // own test because from_chars accepts one.
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (err != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')
        return std::nullopt;
    return n;
}
}  // namespace

std::vector<std::string> LevelChecker::LevelFiles(const std::string& assetsDir) {
    // Keyed by number, so Level2 comes before Level10, which sorting by name would reverse. Two
    // names with the same number, such as Level1 and Level01, share one entry and the later one
    // found replaces the other.
    std::map<int, std::string> byNumber;
    std::error_code ec;
    // With the error code given, a folder that can't be opened yields no entries instead of
    // throwing, and the list comes back empty.
    for (const auto& e : std::filesystem::directory_iterator(assetsDir + "/scenes", ec))
        if (const auto n = LevelNumber(e.path().filename().string())) byNumber[*n] = e.path().string();
    std::vector<std::string> out;
    for (auto& [n, path] : byNumber) out.push_back(path);
    return out;
}

int RunLevelCheck() {
    std::error_code ec;
    // mkdtemp writes the unique name over the six X's in place, so the string must be writable and
    // holds the real path afterwards.
    std::string dataDir = (std::filesystem::temp_directory_path(ec) / "lightstroke-check-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        std::fprintf(stderr, "lightstroke: --check-levels: no scratch folder\n");
        // 2 means that the check could not start, apart from the 1 for levels with problems.
        return 2;
    }
    int problems = 0;
    size_t levels = 0;
    {
        // The engine lives in this inner block, so it is destroyed before its data folder is
        // removed below.
        engine::EngineConfig config;
        config.dataDir = dataDir;
        engine::Engine engine(config);
        engine::InstallServers(engine, {.mode = engine::AppMode::Headless});
        // Must come before the first CheckFile, which builds the game's own components from the
        // files.
        RegisterGameTypes();
        const auto files = LevelChecker::LevelFiles(engine::Application::dataPath());
        levels = files.size();
        for (const std::string& file : files) {
            for (const LevelProblem& p : LevelChecker::CheckFile(file)) {
                std::printf("%s\n", p.ToString().c_str());
                ++problems;
            }
        }
    }
    std::filesystem::remove_all(dataDir, ec);
    // Finding no levels counts as a failure, so a wrong assets folder can't pass as a clean
    // result.
    if (levels == 0) {
        std::printf("lightstroke: no level scenes found\n");
        return 1;
    }
    std::printf("lightstroke: %zu level%s checked, %d problem%s\n", levels, levels == 1 ? "" : "s", problems,
                problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}

}  // namespace game
