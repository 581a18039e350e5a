/*
 * Holds the shared project settings and fills them from a JSON file. Get builds the one shared
 * instance with built-in defaults on first use; Load then lays the file's entries over whatever is
 * there, so a missing or refused entry leaves the earlier value in place. Layer collisions are
 * kept as one 32-bit mask per layer, and SetLayersCollide writes both halves of a pair so the
 * matrix stays symmetric. The LayerMask lookups read the names of the shared instance, so their
 * answers change once Load has renamed layers.
 */
#include "engine/core/ProjectSettings.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonInput.h"

namespace engine {

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings settings;
    // Runs once, during the first call, so later calls do not wipe what Load has set. The masks
    // have no initializer in the class; without this step they would be zero and no two layers
    // would collide.
    static bool init = [] {
        settings.ResetToDefaults();
        return true;
    }();
    (void)init;
    return settings;
}

void ProjectSettings::ResetToDefaults() {
    // Clears all the names first, so names from an earlier Load do not survive. Layers not listed
    // below, such as 3, stay unnamed.
    layerNames = {};
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    // Every bit set: all layers collide with each other until a pair is switched off.
    collisionMasks.fill(0xFFFFFFFFu);
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    gravity[0] = 0;
    gravity[1] = -9.81f;
    gravity[2] = 0;
    firstScene.clear();
    targetFrameRate = 60;
    // A plain grey look until the game's settings give its own.
    environment = {Color{0.56f, 0.64f, 0.72f}, Color{0.87f, 0.89f, 0.92f}, Color{0.79f, 0.77f, 0.73f},
                   Color{0.64f, 0.68f, 0.74f}, Color{0.52f, 0.49f, 0.45f}};
}

// An unreadable or unparsable file changes nothing. After that a bad entry is logged and skipped
// while the rest still applies, so a false result can come with many values updated. Nothing is
// reset first: loading a second file stacks on the first unless ResetToDefaults runs in between.
bool ProjectSettings::Load(const std::string& path) {
    std::string readError;
    auto text = ReadFile(path, &readError);
    if (!text) {
        Debug::LogWarningFormat("{}: project settings not read ({}); using defaults", path, readError);
        return false;
    }
    nlohmann::json j;
    JsonError e;
    // Valid JSON with another top level, such as a list, is refused too, since the entries below
    // are looked up by key.
    if (!ParseJsonText(*text, j, &e) || !j.is_object()) {
        Debug::LogErrorFormat("{}: not valid JSON{}{}; using default project settings", path,
                              e.message.empty() ? "" : ": ", e.Describe());
        return false;
    }
    bool clean = true;
    auto bad = [&](const std::string& what) {
        Debug::LogErrorFormat("{}: {}", path, what);
        clean = false;
    };
    // Has to come before "ignoredLayerCollisions", whose pairs are resolved through the names set
    // here.
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            bad("\"layers\" must map layer numbers to names");
        } else {
            for (auto& [k, v] : it->items()) {
                // stoi throws when the key does not start with a number or does not fit an int;
                // index then stays -1 and the range check below reports it.
                int index = -1;
                try {
                    index = std::stoi(k);
                } catch (...) {
                }
                if (index < 0 || index >= kLayerCount || !v.is_string()) {
                    bad("layer \"" + k + "\" must be a number from 0 to 31 naming a string");
                    continue;
                }
                layerNames[static_cast<size_t>(index)] = v.get<std::string>();
            }
        }
    }
    if (auto it = j.find("tags"); it != j.end()) {
        if (!it->is_array()) {
            bad("\"tags\" must be a list of names");
        } else {
            // File tags are added to the ones already present and duplicates are dropped, so
            // listing "Player" again changes nothing.
            for (auto& t : *it)
                if (t.is_string() && !HasTag(t.get<std::string>())) tags.push_back(t.get<std::string>());
        }
    }
    if (auto it = j.find("ignoredLayerCollisions"); it != j.end()) {
        if (!it->is_array()) {
            bad("\"ignoredLayerCollisions\" must be a list of [layer, layer] name pairs");
        } else {
            for (auto& pair : *it) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    bad("an ignored layer collision must be a [name, name] pair");
                    continue;
                }
                // With the default names, ["Water", "UI"] gives a = 4 and b = 5, which clears bit
                // 5 of mask 4 and bit 4 of mask 5.
                int a = LayerMask::NameToLayer(pair[0].get<std::string>());
                int b = LayerMask::NameToLayer(pair[1].get<std::string>());
                if (a < 0 || b < 0) {
                    bad("unknown layer in ignored collision " + JsonQuote(pair));
                    continue;
                }
                SetLayersCollide(a, b, false);
            }
        }
    }
    // The plain number and string entries are skipped without a message when their type is wrong,
    // and do not affect the result.
    if (auto it = j.find("fixedDeltaTime"); it != j.end() && it->is_number())
        fixedDeltaTime = it->get<float>();
    if (auto it = j.find("maximumDeltaTime"); it != j.end() && it->is_number())
        maximumDeltaTime = it->get<float>();
    if (auto it = j.find("gravity"); it != j.end()) {
        // All three parts are checked before any is written, so a bad vector leaves gravity as it
        // was.
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number()) {
            for (size_t i = 0; i < 3; ++i) gravity[i] = (*it)[i].get<float>();
        } else {
            bad("\"gravity\" must be [x, y, z]");
        }
    }
    if (auto it = j.find("firstScene"); it != j.end() && it->is_string()) firstScene = it->get<std::string>();
    // Integers only: 60 is taken, while 60.0 parses as a floating-point number and is skipped.
    if (auto it = j.find("targetFrameRate"); it != j.end() && it->is_number_integer())
        targetFrameRate = it->get<int>();
    if (auto it = j.find("environment"); it != j.end()) {
        if (!it->is_object()) {
            bad("\"environment\" must map sky and ambient names to \"#RRGGBB\" colours");
        } else {
            // Ties each JSON name to the field it fills; a new colour needs a row here to be
            // accepted.
            const std::pair<const char*, Color*> colors[] = {{"skyTop", &environment.skyTop},
                                                             {"skyHorizon", &environment.skyHorizon},
                                                             {"skyGround", &environment.skyGround},
                                                             {"ambientSky", &environment.ambientSky},
                                                             {"ambientGround", &environment.ambientGround}};
            for (auto& [key, value] : it->items()) {
                Color* target = nullptr;
                for (const auto& [name, color] : colors)
                    if (key == name) target = color;
                // Starts false so that a value that is not a string, which never reaches FromHex,
                // ends in the error branch below.
                bool ok = false;
                const Color c = value.is_string() ? Color::FromHex(value.get<std::string>(), ok) : Color();
                if (!target)
                    bad("environment: unknown colour \"" + key + "\"");
                else if (!ok)
                    bad("environment." + key + " must be a \"#RRGGBB\" colour");
                else
                    *target = c;
            }
        }
    }
    return clean;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    for (auto& t : tags)
        if (t == tag) return true;
    return false;
}

// Layers outside 0 to 31 collide with nothing; the check also keeps the index and the shift in
// range.
bool ProjectSettings::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
}

// Out-of-range layers are ignored. Both directions are written so that LayersCollide(a, b) and
// LayersCollide(b, a) agree; with a == b the same bit is simply written twice.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto set = [&](int x, int y) {
        if (collide)
            collisionMasks[static_cast<size_t>(x)] |= (1u << y);
        else
            collisionMasks[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

// An empty name is never matched; otherwise it would find the first unnamed layer, 3 with the
// defaults. When two layers share a name the lower number wins.
int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = ProjectSettings::Get().layerNames;
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i)
        if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kLayerCount) return {};
    return ProjectSettings::Get().layerNames[static_cast<size_t>(layer)];
}

// Unknown names add no bit. With the defaults, {"Default", "Water"} gives 1 | 16 = 17.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
