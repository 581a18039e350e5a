// The save file, read at start-up as the root reads it (with recovery), the record filled from
// it and the login day counted; whatever is accepted must be written back in a form that is
// accepted again.
#include "FuzzSupport.h"
#include "app/user/LocalUserData.h"
#include "app/user/MGameUser.h"
#include "app/user/UserDataFile.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartQuietEngine();
    fuzz::ClearScratch();
    engine::Application::SetPersistentDataPath(fuzz::ScratchFolder());
    engine::Prefs::ResetForTests();
    fuzz::WriteScratchFile("user_data.data", data, size);
    game::MGameUser user;
    user.Init(game::UserDataFile::LoadOrCreate());
    if (!game::ParseLocalUserData(game::ToJson(*user.GetLocalUserData()))) __builtin_trap();
    engine::Prefs::ResetForTests();
    return 0;
}
