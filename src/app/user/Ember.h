#pragma once
// A saved "new login" flag (preferences int "EmberLoginNewKey").
namespace game {

class Ember {
public:
    static constexpr const char* LoginNewKey = "EmberLoginNewKey";
    static bool loginNew();
    static void SetLoginNew(bool value);
};

}  // namespace game
