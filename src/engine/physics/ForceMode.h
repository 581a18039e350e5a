#pragma once

namespace engine {

// How AddForce / AddTorque interpret their vector.
enum class ForceMode {
    Force = 0,           // continuous, mass-dependent (N); spread over the fixed step
    Impulse = 1,         // instant, mass-dependent (N·s)
    VelocityChange = 2,  // instant, ignores mass (m/s)
    Acceleration = 5,    // continuous, ignores mass (m/s²)
};

}  // namespace engine
