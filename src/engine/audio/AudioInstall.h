#pragma once
// Plugs audio into an engine: the AudioSource and AudioListener component types, the
// AudioClip loader for .wav files and .json recipes, and the audio system.
//
// headless: no device is opened, voices move on by the game clock. Otherwise SDL's default
// sound device is opened; when there is none, a warning is logged and the game runs on as if
// headless (sources still start and finish on time, silently).
namespace engine {

class Engine;

void InstallAudio(Engine& engine, bool headless);

}  // namespace engine
