#pragma once
// This game's action states beyond the generic ones.
#include "roles/ActionStateType.h"

namespace game {

class MActionStateType : public ActionStateType {
public:
    static constexpr int chase = 9;
    static constexpr int sleep = 10;
    static constexpr int throwObj = 11;
};

}  // namespace game
