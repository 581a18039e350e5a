/*
 * Connects two NumShow counters to the coin and diamond events of GameUser. Init subscribes and
 * shows the current totals, later events arrive through the same two update methods, and OnDestroy
 * ends the subscriptions.
 */
#include "ui/NumController.h"

#include "app/user/GameUser.h"
#include "engine/serialize/FieldVisitor.h"
#include "ui/NumShow.h"

namespace game {

void NumController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("coinText", coinText);
    v.Field("diamondText", diamondText);
}

void NumController::Init(const GameUser& user) {
    // A second Init must not leave the first subscriptions behind.
    Unsubscribe();
    engine::Ref<NumController> self = this;
    m_CoinListener = GameUser::onUpdateCoin().Add([self](float coin) {
        if (self) self->UpdateCoinText(coin);
    });
    m_DiamondListener = GameUser::onUpdateDiamond().Add([self](int diamond) {
        if (self) self->UpdateDiamondText(diamond);
    });
    // The events report later changes, so the present totals have to be written once by hand.
    UpdateCoinText(user.coin());
    UpdateDiamondText(user.diamond());
}

void NumController::UpdateCoinText(float coin) {
    if (NumShow* n = coinText.get()) n->SetNum(coin);
}

void NumController::UpdateDiamondText(int diamond) {
    if (NumShow* n = diamondText.get()) n->SetNum(static_cast<float>(diamond));
}

void NumController::Unsubscribe() {
    if (m_CoinListener) GameUser::onUpdateCoin().Remove(m_CoinListener);
    if (m_DiamondListener) GameUser::onUpdateDiamond().Remove(m_DiamondListener);
    // Zero means not subscribed, so calling this again, or before any Init, removes nothing.
    m_CoinListener = m_DiamondListener = 0;
}

void NumController::OnDestroy() {
    Unsubscribe();
}

}  // namespace game
