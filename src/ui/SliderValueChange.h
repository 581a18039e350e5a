#pragma once
// A progress bar through stages (thresholds ascending, the last the total): a gain counts up
// frame by frame, the bar restarts at each completed stage and can show an effect there.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
}

namespace game {

class SliderValueChange : public engine::Behaviour {
    LS_COMPONENT(SliderValueChange, engine::Behaviour)

    static constexpr float StageFxLife = 0.5f;

    engine::Ref<engine::Slider> m_slider;  // its own when not set
    std::vector<int64_t> maxValueList;
    engine::Ref<engine::GameObject> upgradeFXPref;
    float speed = 1;
    int preMaxIndex = 0;

    int64_t totalValue() const { return m_totalValue; }
    int64_t animValue() const { return m_animValue; }
    int curIndex() const { return IndexOf(m_totalValue); }
    int64_t CurDegreeMaxValue() const;
    int64_t curDegreeValue() const { return DegreeValue(m_totalValue); }
    int64_t curDegreeAnimValue() const { return DegreeValue(m_animValue); }

    void Init(int64_t value, std::vector<int64_t> thresholds);
    void Init(int64_t value, int64_t max) { Init(value, std::vector<int64_t>{0, max}); }
    void OnUpdateValue(int64_t target);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    int IndexOf(int64_t value) const;
    int64_t DegreeValue(int64_t value) const;
    int64_t StageSize(int index) const;
    void Draw(bool animated);
    void ShowStageFx();
    engine::Coroutine Count(int64_t target);

    int64_t m_totalValue = 0;
    int64_t m_animValue = 0;
    engine::CoroutineHandle m_Count;
};

}  // namespace game
