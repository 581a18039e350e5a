#pragma once
// The state machine an Animator runs: named parameters, layers of states that play clips,
// and transitions between them on conditions, exit times or both.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalised time of the source state
    float duration = 0.25f;  // cross-fade; seconds, or source-normalised without fixed duration
    bool hasFixedDuration = true;
    float offset = 0;                 // normalised start time of the destination
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // may be empty: the state holds the pose it entered with
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    int FindState(std::string_view name) const;
};

class AnimatorController final : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "AnimatorController"; }
    const char* TypeName() const override { return "AnimatorController"; }

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    // Clips written inside the controller file ("clips": {"Idle": {...}}).
    std::vector<std::unique_ptr<AnimationClip>> ownedClips;

    // Parses the controller format. Clips named by a state are looked up among the inline
    // clips first, then loaded as resources. Null, with a message naming the field, on bad input.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);

    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
};

}  // namespace engine
