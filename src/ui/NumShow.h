#pragma once
// A number in a text that counts up to each new value over about 30 frames (a decrease, or a
// counter that is not shown, is written at once).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class IPlayLoopAudio;

class NumShow : public engine::Behaviour {
    LS_COMPONENT(NumShow, engine::Behaviour)

    // Frames a large count takes; smaller increases count in steps of 1.
    static constexpr float CountFrames = 30;

    engine::Ref<engine::Text> m_NumText;  // its own text when not set
    engine::Ref<engine::Image> icon;
    std::function<void(float)> onNumUpdate;
    std::string prefix, suffix;
    int m_Round = 0;
    int testAddNum = 100;

    NumShow();
    ~NumShow() override;

    float num() const { return m_Num; }
    void SetNum(float value);
    float curShowNum() const { return m_CurShowNum; }

    void Init(float num, std::string prexStr, std::string suffStr, int round);
    void SetTextColor(engine::Color color);
    void TestAdd10() { SetNum(m_Num + static_cast<float>(testAddNum)); }

    // The hook a count starts and stops; a silent one unless replaced (not owned when set).
    IPlayLoopAudio* audioPlay() const { return m_AudioPlay; }
    void SetAudioPlay(IPlayLoopAudio* hook) { m_AudioPlay = hook ? hook : m_OwnAudio.get(); }

    // The text for `num`: a whole number (cut, not rounded) when `round` is 0; else cut to
    // `m_Round` decimals, or nothing when `m_Round` is not positive.
    static std::string Format(float num, const std::string& prefix, const std::string& suffix, int round,
                              int mRound);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void SetText(float value);
    engine::Coroutine Count(float from, float to, float step);

    float m_CurShowNum = 0;
    float m_Num = -1;
    std::unique_ptr<IPlayLoopAudio> m_OwnAudio;
    IPlayLoopAudio* m_AudioPlay = nullptr;
    engine::CoroutineHandle m_Count;
};

}  // namespace game
