// The preferences file, read at start-up with its recovery, then read from and saved.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartQuietEngine();
    fuzz::ClearScratch();
    engine::Application::SetPersistentDataPath(fuzz::ScratchFolder());
    fuzz::WriteScratchFile("prefs.json", data, size);
    engine::Prefs::ResetForTests();
    engine::Prefs::Load();
    (void)engine::Prefs::GetInt("LastLoginDay_Key", 0);
    (void)engine::Prefs::GetString("Language", "");
    engine::Prefs::SetInt("fuzz", 1);
    engine::Prefs::Save();
    engine::Prefs::ResetForTests();
    return 0;
}
