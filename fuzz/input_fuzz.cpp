// Scripted input files (--input), through the parser the input system loads them with.
#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::ScriptedInput::Parse(fuzz::Text(data, size), "fuzz.json", &error);
    (void)script;
    return 0;
}
