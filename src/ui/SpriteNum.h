#pragma once
// A two-digit number drawn with digit sprites (tens and units), on images or world sprites,
// or written as text when a text is set.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class SpriteNum : public engine::Behaviour {
    LS_COMPONENT(SpriteNum, engine::Behaviour)

    std::vector<engine::Ref<engine::Sprite>> numsSprite;  // index = digit value
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::SpriteRenderer> unitSR, decadeSR;
    engine::Ref<engine::Image> unitImg, decadeImg;
    int testShowNum = 0;

    int num() const { return m_Num; }
    void SetNum(int value) {
        m_Num = value;
        ShowValue(value);
    }
    void TestShowValue() { SetNum(testShowNum); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowValue(int value);

    int m_Num = 0;
};

}  // namespace game
