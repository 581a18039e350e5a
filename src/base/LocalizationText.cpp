/*
 * Both components find the text on their own object on first need, keep it, and do nothing without
 * one. The string is written again at each enable, the font only at start.
 */
#include "base/LocalizationText.h"

#include "base/Localization.h"
#include "base/ResourceManager.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizationText::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("key", key);
}

void LocalizationText::OnEnable() {
    if (key.empty()) return;
    bool found = false;
    // The flag tells a missing key from a real text, so the fallback string never reaches the
    // screen.
    std::string value = Localization::instance().GetValue(key, found);
    if (!found) return;
    if (!m_Text) m_Text = GetComponent<engine::Text>();
    if (engine::Text* t = m_Text.get()) t->text = std::move(value);
}

engine::Text* TextFont::text() {
    if (!m_Text) m_Text = GetComponent<engine::Text>();
    return m_Text.get();
}

void TextFont::Start() {
    engine::Font* font = ResourceManager::LoadFont(LanguageName(Localization::language()));
    if (!font) return;
    if (engine::Text* t = text()) t->font = font;
}

}  // namespace game
