// The PC speaker as a square wave on the sound device.
#include "platform/sdl/audio.h"

#include <SDL.h>
#include <atomic>

namespace {

enum class AudioState { Unopened, Open, Unavailable };

struct {
    AudioState state = AudioState::Unopened;
    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
    std::atomic<int> hz{0};
    double phase = 0;
} speaker = {};

void FillSquareWave(void*, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    int count = length / int(sizeof(int16_t));
    int hz = speaker.hz.load();
    for (int i = 0; i < count; ++i) {
        if (hz <= 0) {
            samples[i] = 0;
            continue;
        }
        speaker.phase += double(hz) / speaker.sampleRate;
        if (speaker.phase >= 1.0)
            speaker.phase -= 1.0;
        samples[i] = int16_t(speaker.phase < 0.5 ? 6000 : -6000);
    }
}

bool OpenToneAudio() {
    if (speaker.state != AudioState::Unopened)
        return speaker.state == AudioState::Open;
    speaker.state = AudioState::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted = {};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = FillSquareWave;
    SDL_AudioSpec got = {};
    speaker.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (speaker.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    speaker.sampleRate = got.freq;
    SDL_PauseAudioDevice(speaker.device, 0);
    speaker.state = AudioState::Open;
    return true;
}

} // namespace

bool StartSquareTone(int hz) {
    if (!OpenToneAudio())
        return false;
    speaker.hz.store(hz);
    return true;
}

void StopSquareTone() {
    speaker.hz.store(0);
}

void CloseToneAudio() {
    if (speaker.state == AudioState::Open) {
        SDL_CloseAudioDevice(speaker.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    speaker.state = AudioState::Unopened;
}
