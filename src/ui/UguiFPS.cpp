/*
 * Counts frames over an interval of unscaled time and writes the average rate into a label, so
 * slow motion or a pause does not distort it.
 */
#include "ui/UguiFPS.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void UguiFPS::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_Text", m_Text);
    v.Field("m_UpdateTime", m_UpdateTime);
}

void UguiFPS::Start() {
    if (!m_Text) m_Text = GetComponent<engine::Text>();
    engine::Application::SetTargetFrameRate(60);
    m_LastFrameCount = engine::Time::frameCount();
}

void UguiFPS::Update() {
    m_CurTime += engine::Time::unscaledDeltaTime();
    if (m_CurTime < m_UpdateTime) return;
    const int frames = engine::Time::frameCount() - m_LastFrameCount;
    // Divides by the time really elapsed, as the last frame overshoots the interval: 30 frames in
    // 0.51 s give 58.8, shown as 58.
    if (engine::Text* t = m_Text.get())
        t->text = std::to_string(static_cast<int>(std::floor(static_cast<float>(frames) / m_CurTime)));
    m_CurTime = 0;
    m_LastFrameCount = engine::Time::frameCount();
}

}  // namespace game
