#pragma once
// Opens one screen over the level it sits in, with made-up data, so that each screen can be
// looked at on its own (scenes "Screens<Name>").
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ScreensShowcase : public engine::Behaviour {
    LS_COMPONENT(ScreensShowcase, engine::Behaviour)

    // "ResultWin", "ResultLose", "MapList", "Skins", "Settings" or "Splash".
    std::string screen = "ResultWin";
    // Seconds before it opens, so that the level is up.
    float delay = 0.1f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    void Open();
};

}  // namespace game
