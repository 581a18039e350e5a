#pragma once
// The user record as it is saved: the members of the save file, in the file's spelling.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class GameUser;
class MGameUser;

class LocalUserData {
public:
    static constexpr int maxMultiRewardLevel = 10;

    virtual ~LocalUserData() = default;

    int id = 0;
    float coin = 0;
    int diamond = 0;
    int level = 0;
    int multiRewardLv = 0;
    int card = 0;
    std::optional<std::vector<int>> acquiredPrizes;
    int getPrizeRound = 0;
    int loginDays = 0;
    std::optional<std::vector<int>> acquiredDailyRewared;  // sic: the file's member name

    // The new-user values.
    virtual void InitTestData();

    static LocalUserData User2Data(const GameUser& user);
    static float GetMultiRewardWithLv(int lv) { return static_cast<float>(lv) + 3.0f; }
    static int GetPriceWithLv(int lv) { return lv * 500; }

    // Members in file order; derived records put theirs first.
    virtual void WriteJson(nlohmann::ordered_json& out) const;

protected:
    void CopyFrom(const GameUser& user);
};

class MLocalUserData : public LocalUserData {
public:
    int curRoleId = 0;
    std::optional<std::vector<int>> skins;

    void InitTestData() override;
    static MLocalUserData User2Data(const MGameUser& user);
    void WriteJson(nlohmann::ordered_json& out) const override;
};

// One JSON object, no indentation, null members written as null.
std::string ToJson(const LocalUserData& data);

// Members are matched by name; unknown members are ignored and absent ones keep their
// defaults. A file that is not a JSON object, or whose known members have the wrong type or
// range, is refused with the reason in *error (the caller sets such a file aside).
std::optional<MLocalUserData> ParseLocalUserData(std::string_view text, std::string* error = nullptr);

}  // namespace game
