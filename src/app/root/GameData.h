#pragma once
// Holds the user record for the game root. The game's holder keeps only this game's record
// type, so the record it answers is always an MGameUser.
#include <memory>

#include "app/user/GameUser.h"
#include "app/user/MGameUser.h"

namespace game {

class GameData {
public:
    virtual ~GameData() = default;
    virtual GameUser* gameUser() const = 0;
    // Takes the record; a holder that cannot keep this type keeps none.
    virtual void SetGameUser(std::unique_ptr<GameUser> user) = 0;
};

class MGameData : public GameData {
public:
    MGameData() : m_User(std::make_unique<MGameUser>()) {}

    GameUser* gameUser() const override { return m_User.get(); }
    MGameUser* user() const { return m_User.get(); }
    void SetGameUser(std::unique_ptr<GameUser> user) override;

private:
    std::unique_ptr<MGameUser> m_User;
};

}  // namespace game
