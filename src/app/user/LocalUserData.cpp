/*
 * Converts between the user record in memory, the record as saved and its JSON text. Saving goes
 * through User2Data and then ToJson, whose virtual WriteJson call brings the derived members
 * along. Loading goes through ParseLocalUserData, which parses the text, fills a record member by
 * member through Reader and then checks the values with OutOfRange. Reader notes the first failure
 * and reads on, so a refused file is reported by its first bad member in reading order.
 */
#include "app/user/LocalUserData.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/user/ConstantData.h"
#include "app/user/MGameUser.h"
#include "engine/core/JsonInput.h"
#include "engine/core/ParseNumber.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// The float's shortest decimal form as a double, so 0.1f is written "0.1", not
// "0.10000000149011612".
double ShortestDouble(float f) {
    std::string text = fmt::format("{}", f);
    return engine::ParseDouble(text).value_or(static_cast<double>(f));
}

Json IntList(const std::optional<std::vector<int>>& list) {
    // An unset list becomes null and an empty one [], so the difference survives a save and a
    // load.
    if (!list) return nullptr;
    return Json(*list);
}

struct Reader {
    const nlohmann::json& obj;
    std::string error;

    const nlohmann::json* Member(const char* name) {
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    }
    void Fail(const char* name, const char* expected, const nlohmann::json& got) {
        if (error.empty())
            error = fmt::format("member '{}': expected {}, got {}", name, expected, engine::JsonQuote(got));
    }
    static bool ToInt(const nlohmann::json& j, int& out) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // is_number_integer is also true for unsigned values, so those are split off first.
            // Read as int64, 18446744073709551615 would turn into -1 and pass the range check
            // below.
            if (j.is_number_unsigned()) {
                auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
                out = static_cast<int>(u);
                return true;
            }
            auto v = j.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(v);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // 3.0 is taken as 3 and 3.5 is refused. The range is tested before the cast because
            // converting a double that does not fit an int is undefined behaviour.
            if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return false;
            out = static_cast<int>(d);
            return true;
        }
        return false;
    }
    void Int(const char* name, int& out) {
        if (auto* j = Member(name); j && !ToInt(*j, out)) Fail(name, "an integer", *j);
    }
    void Float(const char* name, float& out) {
        const nlohmann::json* j = Member(name);
        if (!j) return;
        if (!j->is_number()) return Fail(name, "a number", *j);
        double d = j->get<double>();
        // Tested while still a double: 1e39 is finite here but beyond the largest float, so it is
        // refused before the narrowing.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(name, "a float", *j);
        out = static_cast<float>(d);
    }
    void IntList(const char* name, std::optional<std::vector<int>>& out) {
        const nlohmann::json* j = Member(name);
        if (!j) return;
        if (j->is_null()) {
            out.reset();
            return;
        }
        if (!j->is_array()) return Fail(name, "an array of integers or null", *j);
        // Filled aside and moved over only after the last element has passed, so a bad element
        // leaves the target as it was.
        std::vector<int> values;
        values.reserve(j->size());
        for (auto& e : *j) {
            int v = 0;
            if (!ToInt(e, v)) return Fail(name, "an array of integers or null", *j);
            values.push_back(v);
        }
        out = std::move(values);
    }
};

// Values the game never writes: a file holding them is as damaged as one that does not parse
// (a login count at the largest int would overflow when the next day is counted).
std::string OutOfRange(const MLocalUserData& d) {
    // Only ids in the ConstantData table pass, so taking a skin out of that table makes a save
    // that lists it, or has it in use, fail to load.
    auto knownSkin = [](int id) { return ConstantData::instance().GetSkin(id) != nullptr; };
    if (d.coin < 0) return fmt::format("member 'coin': {} is below 0", d.coin);
    if (d.diamond < 0) return fmt::format("member 'diamond': {} is below 0", d.diamond);
    if (d.level < 0) return fmt::format("member 'level': {} is below 0", d.level);
    if (d.multiRewardLv < 0 || d.multiRewardLv > LocalUserData::maxMultiRewardLevel)
        return fmt::format("member 'multiRewardLv': {} is outside 0 to {}", d.multiRewardLv,
                           LocalUserData::maxMultiRewardLevel);
    if (d.loginDays < 0 || d.loginDays == std::numeric_limits<int>::max())
        return fmt::format("member 'loginDays': {} cannot be counted on", d.loginDays);
    // 0 is what an absent member leaves.
    if (d.curRoleId != 0 && !knownSkin(d.curRoleId))
        return fmt::format("member 'curRoleId': no skin {}", d.curRoleId);
    if (d.skins)
        for (int id : *d.skins)
            if (!knownSkin(id)) return fmt::format("member 'skins': no skin {}", id);
    // An empty text means that the record passed.
    return {};
}

}  // namespace

void LocalUserData::InitTestData() {
    id = 1;
    level = 1;
    // Set but empty, so a new user's file holds [] for these lists and not null.
    acquiredPrizes = std::vector<int>();
    acquiredDailyRewared = std::vector<int>();
}

void MLocalUserData::InitTestData() {
    LocalUserData::InitTestData();
    curRoleId = 1;
    skins = std::vector<int>();
}

void LocalUserData::CopyFrom(const GameUser& user) {
    id = user.id();
    coin = user.coin();
    diamond = user.diamond();
    level = user.level();
    multiRewardLv = user.multiRewardLv();
    loginDays = user.loginDays();
    acquiredDailyRewared = user.acquiredDailyReward();
    // GameUser has no counterpart for these three, so a record made from a user carries their
    // defaults.
    card = 0;
    getPrizeRound = 0;
    acquiredPrizes.reset();
}

LocalUserData LocalUserData::User2Data(const GameUser& user) {
    LocalUserData d;
    d.CopyFrom(user);
    return d;
}

MLocalUserData MLocalUserData::User2Data(const MGameUser& user) {
    MLocalUserData d;
    d.CopyFrom(user);
    // The user's list is a plain vector, so the optional is set even when no skin was bought, and
    // the file then holds [].
    d.skins = user.skins();
    d.curRoleId = user.curRoleId();
    return d;
}

void LocalUserData::WriteJson(Json& out) const {
    out["id"] = id;
    out["coin"] = ShortestDouble(coin);
    out["diamond"] = diamond;
    out["level"] = level;
    out["multiRewardLv"] = multiRewardLv;
    out["card"] = card;
    out["acquiredPrizes"] = IntList(acquiredPrizes);
    out["getPrizeRound"] = getPrizeRound;
    out["loginDays"] = loginDays;
    out["acquiredDailyRewared"] = IntList(acquiredDailyRewared);
}

void MLocalUserData::WriteJson(Json& out) const {
    // These go in before the base call because ordered_json keeps the order of insertion, and the
    // file order depends on it.
    out["curRoleId"] = curRoleId;
    out["skins"] = IntList(skins);
    LocalUserData::WriteJson(out);
}

std::string ToJson(const LocalUserData& data) {
    Json out = Json::object();
    data.WriteJson(out);
    return out.dump();
}

std::optional<MLocalUserData> ParseLocalUserData(std::string_view text, std::string* error) {
    nlohmann::json doc;
    if (engine::JsonError e; !engine::ParseJsonText(text, doc, &e)) {
        if (error) *error = "not valid JSON: " + e.Describe();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = fmt::format("expected a JSON object, got {}", doc.type_name());
        return std::nullopt;
    }
    MLocalUserData d;
    Reader r{doc, {}};
    r.Int("curRoleId", d.curRoleId);
    r.IntList("skins", d.skins);
    r.Int("id", d.id);
    r.Float("coin", d.coin);
    r.Int("diamond", d.diamond);
    r.Int("level", d.level);
    r.Int("multiRewardLv", d.multiRewardLv);
    r.Int("card", d.card);
    r.IntList("acquiredPrizes", d.acquiredPrizes);
    r.Int("getPrizeRound", d.getPrizeRound);
    r.Int("loginDays", d.loginDays);
    r.IntList("acquiredDailyRewared", d.acquiredDailyRewared);
    // Values are checked only when each known member had a usable type; otherwise the type error
    // is the one reported.
    if (r.error.empty()) r.error = OutOfRange(d);
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return d;
}

}  // namespace game
