// Localisation tables, through the parser the localisation service loads them with.
#include "FuzzSupport.h"
#include "base/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartQuietEngine();
    auto table = game::Localization::ParseTable(fuzz::Text(data, size), "fuzz.json");
    (void)table;
    return 0;
}
