#pragma once

namespace engine {

// How a curve continues before its first key and after its last key.
enum class WrapMode {
    Clamp,     // hold the end key's value
    Loop,      // repeat from the start
    PingPong,  // go back and forth
};

}  // namespace engine
