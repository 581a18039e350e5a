/*
 * Shows a number in a text and animates increases. SetNum compares the new value with the last one
 * and either writes it directly or starts the Count coroutine, which writes one step per frame
 * through SetText and Format. At most one count is kept running, through m_Count.
 */
#include "ui/NumShow.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/NumShowAudioPlay.h"

namespace game {

NumShow::NumShow() : m_OwnAudio(std::make_unique<NumShowAudioPlay>()), m_AudioPlay(m_OwnAudio.get()) {}

// Defined here because the header only forward-declares IPlayLoopAudio, and unique_ptr needs the
// complete type to delete it.
NumShow::~NumShow() = default;

void NumShow::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_NumText", m_NumText);
    v.Field("icon", icon);
    v.Field("prefix", prefix);
    v.Field("suffix", suffix);
    v.Field("m_Round", m_Round);
    v.Field("testAddNum", testAddNum);
}

void NumShow::Awake() {
    if (!m_NumText) m_NumText = GetComponent<engine::Text>();
}

void NumShow::OnDestroy() {
    // A count cut short by destruction may not reach its own stop call.
    if (m_AudioPlay) m_AudioPlay->StopLoopAudio(m_AudioPlay->toPlayAudio());
}

std::string NumShow::Format(float num, const std::string& prefix, const std::string& suffix, int round,
                            int mRound) {
    if (round == 0) return fmt::format("{}{}{}", prefix, static_cast<long long>(std::trunc(num)), suffix);
    if (mRound <= 0) return {};
    // With mRound 2, 3.14159 becomes 314.159, is cut to 314 and gives 3.14.
    const double f = std::pow(10.0, mRound);
    return fmt::format("{}{}{}", prefix, std::trunc(f * static_cast<double>(num)) / f, suffix);
}

void NumShow::SetText(float value) {
    if (engine::Text* t = m_NumText.get()) t->text = Format(value, prefix, suffix, m_Round, m_Round);
}

void NumShow::Init(float num, std::string prexStr, std::string suffStr, int round) {
    // Both numbers are set together, so the value appears without counting and a SetNum with the
    // same value is ignored.
    m_CurShowNum = num;
    m_Num = num;
    prefix = std::move(prexStr);
    suffix = std::move(suffStr);
    m_Round = round;
    SetText(num);
}

void NumShow::SetTextColor(engine::Color color) {
    if (engine::Text* t = m_NumText.get()) t->color = color;
}

void NumShow::SetNum(float value) {
    // m_Num starts at -1, so a first SetNum(0) still gets through and writes the text.
    if (value == m_Num) return;
    m_Num = value;
    if (!IsDestroyPending()) {
        if (gameObject()->activeInHierarchy()) {
            const float increase = value - m_CurShowNum;
            // An increase of 300 gives steps of 10 over 30 frames; an increase of 12 gives steps
            // of 1 over 12 frames.
            const float step = increase < CountFrames ? 1.0f : increase / CountFrames;
            // A count still running toward an older value would finish after this one and
            // leave the old value on screen: the newest count owns the text.
            StopCoroutine(m_Count);
            m_Count = StartCoroutine(Count(m_CurShowNum, value, step));
        } else {
            SetText(value);
        }
    }
    // Set to the target at once, not to the number on screen: a value that arrives during a count
    // to 100 starts counting from 100.
    m_CurShowNum = value;
}

engine::Coroutine NumShow::Count(float from, float to, float step) {
    IPlayLoopAudio* audio = m_AudioPlay;
    if (audio) audio->PlayLoopAudio(audio->toPlayAudio());
    float counted = from;
    // For a decrease the loop is skipped and the final value is written straight away.
    while (counted < to) {
        counted += step;
        const float shown = std::min(counted, to);
        SetText(shown);
        if (onNumUpdate) onNumUpdate(shown);
        co_await engine::NextFrame{};
    }
    SetText(to);
    if (onNumUpdate) onNumUpdate(to);
    if (m_AudioPlay) m_AudioPlay->StopLoopAudio(m_AudioPlay->toPlayAudio());
}

}  // namespace game
