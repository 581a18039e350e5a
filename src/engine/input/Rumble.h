#pragma once
// The engine's rumble device: a connected game controller or haptic device, when the platform
// found one. Packages play their patterns through here and never see the backend.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    // Spins the low- and high-frequency motors (0..1) for `milliseconds`; false on failure.
    virtual bool Rumble(float low, float high, uint32_t milliseconds) = 0;
    // For logs.
    virtual std::string description() const = 0;
};

class Rumble {
public:
    // Whether a device is installed.
    static bool available() { return s_Device != nullptr; }
    // Rumbles the device; false when there is none or it failed.
    static bool Play(float low, float high, uint32_t milliseconds);
    // Installs (or with null removes) the device.
    static void SetDevice(std::unique_ptr<RumbleDevice> device) { s_Device = std::move(device); }
    static RumbleDevice* device() { return s_Device.get(); }

private:
    static inline std::unique_ptr<RumbleDevice> s_Device;
};

}  // namespace engine
