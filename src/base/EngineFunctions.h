#pragma once
// Scene-object and formatting helpers shared by the game.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
struct RaycastHit;
}

namespace game {

class EngineFunctions {
public:
    // Destroys the scene object of every present entry (pointers or Refs to transforms, scene
    // objects or components), then empties the list. An absent list is ignored.
    template <class T>
    static void ClearList(std::vector<T>* list) {
        if (!list) return;
        for (auto& entry : *list) DestroyObjectOf(entry);
        list->clear();
    }

    // "HH:MM:SS" below a day, "Dd HH:MM:SS" from one day on.
    static std::string TimeToDHMS(double seconds);
    // "MM:SS" with whole minutes (which may pass 59).
    static std::string TimeToMS(double seconds);

    // The first transform named `name` at or below `trans`, depth first; null when none.
    static engine::Transform* FindInChild(engine::Transform* trans, std::string_view name);

    static void SetLayerWithChilds(engine::GameObject* go, int layer);
    static void SetGameObjLayer(engine::GameObject* go, int layer);

    // Names up to 9 characters unchanged; longer ones cut to 8 characters (and "..." when
    // `showExtend`). Characters are UTF-8 code points, never bytes.
    static std::string GetShowedName(std::string_view name, bool showExtend);

    // `pos` turned about `center` by `angle` degrees around the backward axis (0, 0, -1).
    static engine::Vector3 ClockwiseRotateAround(engine::Vector3 pos, engine::Vector3 center, float angle);

    // Whether something on `mask` stands between the two points: a horizontal ray at height 1
    // from above `fromPos` toward `toPos`, over their horizontal distance (heights ignored).
    static bool CheckBlockWithObj(engine::Vector3 fromPos, engine::Vector3 toPos, engine::RaycastHit& hit,
                                  int mask);

    // Truncates value x round toward zero and divides by round (100 keeps two decimals).
    static float FloatRound(float value, int round);

private:
    template <class T>
    static void DestroyObjectOf(const T& entry) {
        auto* p = [&] {
            if constexpr (std::is_pointer_v<T>)
                return entry;
            else
                return entry.get();
        }();
        if (!p) return;
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_base_of_v<engine::GameObject, P>)
            engine::Object::Destroy(p);
        else
            engine::Object::Destroy(p->gameObject());
    }
};

}  // namespace game
