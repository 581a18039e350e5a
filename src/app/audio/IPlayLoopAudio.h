#pragma once
// For objects that keep one looping clip going (a burning fuse, a spinning blade).
namespace engine {
class AudioClip;
}

namespace game {

class IPlayLoopAudio {
public:
    virtual ~IPlayLoopAudio() = default;
    virtual engine::AudioClip* toPlayAudio() const = 0;
    virtual void SetToPlayAudio(engine::AudioClip* audio) = 0;
    virtual void PlayLoopAudio(engine::AudioClip* audio) = 0;
    virtual void StopLoopAudio(engine::AudioClip* audio) = 0;
};

}  // namespace game
