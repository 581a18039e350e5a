#include "app/user/GameUser.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "app/user/LocalUserData.h"
#include "app/user/UserDataFile.h"
#include "engine/core/Prefs.h"

namespace game {
namespace {

int LocalDayOfMonth() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_mday;
}

std::function<int()>& DaySource() {
    static std::function<int()> source;
    return source;
}

}  // namespace

Listeners<float>& GameUser::onUpdateCoin() {
    static Listeners<float> listeners;
    return listeners;
}

Listeners<int>& GameUser::onUpdateDiamond() {
    static Listeners<int> listeners;
    return listeners;
}

void GameUser::SetDayOfMonthSource(std::function<int()> source) {
    DaySource() = std::move(source);
}

int GameUser::TodayDayOfMonth() {
    return DaySource() ? DaySource()() : LocalDayOfMonth();
}

void GameUser::Init(const LocalUserData& data) {
    m_Id = data.id;
    m_Coin = data.coin;
    m_Diamond = data.diamond;
    m_Level = data.level;
    m_MultiRewardLv = data.multiRewardLv;
    m_LoginDays = data.loginDays;
    m_AcquiredDailyReward = data.acquiredDailyRewared;
    _Init(data);
    CountLoginDay();
}

// Only the day of the month is compared, so the same day number a month later does not count.
// The preferences hold the decision: the day and the count it gave, saved in one write before
// the save file. A start cut off between the two writes finds the day counted and puts the
// count it gave into the save file, instead of counting the day again.
void GameUser::CountLoginDay() {
    const int today = TodayDayOfMonth();
    if (today == engine::Prefs::GetInt(LastLoginDayKey, 0)) {
        const int counted = engine::Prefs::GetInt(LoginDaysKey, 0);
        if (counted > m_LoginDays) {
            m_LoginDays = counted;
            UpdateLocalData();
        }
        return;
    }
    engine::Prefs::SetInt(LastLoginDayKey, today);
    engine::Prefs::SetInt(LoginDaysKey, m_LoginDays + 1);
    if (!engine::Prefs::Save()) return;  // not durable: counted at the next start instead
    ++m_LoginDays;
    UpdateLocalData();
}

std::unique_ptr<LocalUserData> GameUser::GetLocalUserData() const {
    return std::make_unique<LocalUserData>(LocalUserData::User2Data(*this));
}

bool GameUser::UpdateLocalData() {
    return UserDataFile::Write(*GetLocalUserData());
}

void GameUser::UpdateCoin(float coin, bool updateRemote) {
    m_Coin = coin;
    if (updateRemote) UpdateLocalData();
    onUpdateCoin().Invoke(m_Coin);
}

void GameUser::AddCoin(int num, bool updateData) {
    UpdateCoin(std::max(0.0f, m_Coin + static_cast<float>(num)), updateData);
}

void GameUser::ReduceCoin(int num, bool updateData) {
    UpdateCoin(std::max(0.0f, m_Coin - static_cast<float>(num)), updateData);
}

void GameUser::UpdateDiamond(int diamond, bool /*updateRemote*/) {
    m_Diamond = diamond;
    UpdateLocalData();
    onUpdateDiamond().Invoke(m_Diamond);
}

// Wide arithmetic: a huge reward or cost must not wrap the total around.
void GameUser::AddDiamond(int num) {
    long long v = static_cast<long long>(m_Diamond) + num;
    UpdateDiamond(static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<int>::max())), false);
}

void GameUser::ReduceDiamond(int num) {
    long long v = static_cast<long long>(m_Diamond) - num;
    UpdateDiamond(static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<int>::max())), false);
}

void GameUser::UpdateLevel(int level) {
    m_Level = level;
    UpdateLocalData();
}

}  // namespace game
