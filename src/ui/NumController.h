#pragma once
// The coin and diamond counters of a screen, following the user record's totals.
#include "engine/core/Behaviour.h"

namespace game {

class GameUser;
class NumShow;

class NumController : public engine::Behaviour {
    LS_COMPONENT(NumController, engine::Behaviour)

    engine::Ref<NumShow> coinText, diamondText;  // either may be absent

    // Shows the user's totals and follows their later changes.
    void Init(const GameUser& user);
    void UpdateCoinText(float coin);
    void UpdateDiamondText(int diamond);

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    int m_CoinListener = 0;
    int m_DiamondListener = 0;
};

}  // namespace game
