// Hostage component types, for scene files and AddComponentByName.
#include "enemies/hostages/HostagesTypes.h"

#include "enemies/hostages/FiveHangHostageLock.h"
#include "enemies/hostages/HangFiveCtrl.h"
#include "enemies/hostages/Hostage.h"
#include "enemies/hostages/HostageLock.h"
#include "enemies/hostages/HostageLockGroup.h"
#include "enemies/hostages/SleepEnemy.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

// Must run before scene files or AddComponentByName ask for these types. HangFiveCtrl also
// registers two methods under their names, so that they can be found by string; renaming them in
// C++ alone leaves the strings, and the data using them, unchanged.
void RegisterHostagesTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<Hostage>();
    r.Register<HostageLock>();
    r.Register<FiveHangHostageLock>();
    r.Register<HostageLockGroup>();
    r.Register<SleepEnemy>();
    r.Register<HangFiveCtrl>()
        .Method("SetRagdoll", &HangFiveCtrl::SetRagdoll)
        .Method("CheckResult", &HangFiveCtrl::CheckResult);
}

}  // namespace game
