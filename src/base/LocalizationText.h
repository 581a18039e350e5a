#pragma once
// On a UI text of a template: fills it with the text of `key` whenever it is enabled. A key
// the table does not have leaves the authored text as it is.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class LocalizationText : public engine::Behaviour {
    LS_COMPONENT(LocalizationText, engine::Behaviour)

    std::string key;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnEnable() override;

private:
    engine::Ref<engine::Text> m_Text;
};

// On a UI text: uses the font of the current language, from before its first frame.
class TextFont : public engine::Behaviour {
    LS_COMPONENT(TextFont, engine::Behaviour)

    engine::Text* text();
    void Start() override;

private:
    engine::Ref<engine::Text> m_Text;
};

}  // namespace game
