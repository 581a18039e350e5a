#pragma once
// The player's progress in memory: coins, diamonds, reached level, login days. Every change
// that matters rewrites the save file whole.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/user/Listeners.h"

namespace game {

class LocalUserData;

class GameUser {
public:
    static constexpr const char* LastLoginDayKey = "LastLoginDay_Key";
    // The login count that the day in LastLoginDayKey gave, saved with it.
    static constexpr const char* LoginDaysKey = "LoginDays_Key";

    // Told the new totals; the number displays join these.
    static Listeners<float>& onUpdateCoin();
    static Listeners<int>& onUpdateDiamond();

    // Today's day of the month (1 to 31, local clock); replaceable for tests.
    static void SetDayOfMonthSource(std::function<int()> source);
    static int TodayDayOfMonth();

    GameUser() = default;
    virtual ~GameUser() = default;
    GameUser(const GameUser&) = delete;
    GameUser& operator=(const GameUser&) = delete;

    // Fills the record from the file's content and counts the login day.
    void Init(const LocalUserData& data);

    // The record as file content.
    virtual std::unique_ptr<LocalUserData> GetLocalUserData() const;
    // Writes the save file now; false (logged) when it could not be written.
    bool UpdateLocalData();

    void UpdateCoin(float coin, bool updateRemote);
    void AddCoin(int num, bool updateData);
    void ReduceCoin(int num, bool updateData);
    void UpdateDiamond(int diamond, bool updateRemote);
    void AddDiamond(int num);
    void ReduceDiamond(int num);
    void UpdateLevel(int level);
    // Stars per level are not kept.
    int GetStar(int /*level*/) const { return 0; }

    int id() const { return m_Id; }
    const std::string& name() const { return m_Name; }
    float coin() const { return m_Coin; }
    int diamond() const { return m_Diamond; }
    int level() const { return m_Level; }
    int loginDays() const { return m_LoginDays; }
    int multiRewardLv() const { return m_MultiRewardLv; }
    const std::optional<std::vector<int>>& acquiredDailyReward() const { return m_AcquiredDailyReward; }

protected:
    // The derived record's share of Init.
    virtual void _Init(const LocalUserData& /*data*/) {}

    int m_Id = 0;
    std::string m_Name;
    float m_Coin = 0;
    int m_Diamond = 0;
    int m_Level = 0;
    std::optional<std::vector<int>> m_AcquiredDailyReward;
    int m_LoginDays = 0;
    int m_MultiRewardLv = 0;

private:
    void CountLoginDay();
};

}  // namespace game
