#pragma once
// The save file "<persistent data folder>/user_data.data": one JSON object, replaced whole,
// atomically and durably, by every write. A damaged file is set aside and the copy kept by
// the previous write is restored; without one a new user starts.
#include <string>

#include "app/user/LocalUserData.h"

namespace game {

class UserDataFile {
public:
    static constexpr const char* FileName = "/user_data.data";

    static std::string Path();

    // Reads the file, or creates it with the new-user values when there is none.
    static MLocalUserData LoadOrCreate();

    // False (and an error line) when the file could not be written; the old one stays.
    static bool Write(const LocalUserData& data);

    // Successful writes since start-up (diagnostics and tests).
    static int writeCount();
};

}  // namespace game
