// The PC speaker as a square wave on the sound device. The audio library is loaded at the
// first tone, so a program that never sounds one (or draws with no SDL) never loads it.
#include <SDL.h>
#include <atomic>
#include <dlfcn.h>

#include "platform/backends.h"
#include "platform/tones.h"

namespace {

// Unavailable records a failed attempt, so later tones give up at once instead of loading the
// library again; CloseToneAudio resets it.
enum class AudioState { Unopened, Open, Unavailable };

// The few functions of the library that tones need, found when it is loaded.
struct AudioLibrary {
    // decltype takes only the signature from the header and makes no reference to the function
    // itself, so these members add no link-time need for the library.
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
};

struct {
    AudioState state = AudioState::Unopened;
    AudioLibrary sdl = {};
    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
    // Atomic because the program's thread sets the pitch while SDL's audio thread reads it; 0
    // means silence.
    std::atomic<int> hz{0};
    double phase = 0;
} speaker = {};

template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library stays loaded to the end: its audio thread may still run inside it.
bool LoadAudioLibrary(AudioLibrary& sdl) {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    // Stops at the first missing name and may leave earlier pointers filled; the caller clears
    // them all.
    return Find(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
           Find(library, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
           Find(library, "SDL_OpenAudioDevice", sdl.openAudioDevice) &&
           Find(library, "SDL_PauseAudioDevice", sdl.pauseAudioDevice) &&
           Find(library, "SDL_CloseAudioDevice", sdl.closeAudioDevice);
}

void FillSquareWave(void*, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    int count = length / int(sizeof(int16_t));
    // Read once per buffer, so a new pitch is heard from the next buffer on, at 512 samples about
    // 12 ms.
    int hz = speaker.hz.load();
    for (int i = 0; i < count; ++i) {
        if (hz <= 0) {
            samples[i] = 0;
            continue;
        }
        // Phase is the position within one wave, from 0 to 1. At 441 Hz and 44100 samples a second
        // it grows by 0.01 per sample: 50 samples high, 50 low. Keeping it between buffers avoids
        // a jump at their border.
        speaker.phase += double(hz) / speaker.sampleRate;
        if (speaker.phase >= 1.0)
            speaker.phase -= 1.0;
        samples[i] = int16_t(speaker.phase < 0.5 ? 6000 : -6000);
    }
}

bool OpenToneAudio() {
    if (speaker.state != AudioState::Unopened)
        return speaker.state == AudioState::Open;
    // Set before trying, so every early return below leaves the failure recorded.
    speaker.state = AudioState::Unavailable;
    AudioLibrary& sdl = speaker.sdl;
    // A filled initSubSystem marks the library as loaded, so reopening after a close skips the
    // load.
    if (!sdl.initSubSystem && !LoadAudioLibrary(sdl)) {
        sdl = {};
        return false;
    }
    if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted = {};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = FillSquareWave;
    SDL_AudioSpec got = {};
    speaker.device = sdl.openAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (speaker.device == 0) {
        sdl.quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    speaker.sampleRate = got.freq;
    // SDL opens a device paused; the sample rate must be stored before the callback starts
    // dividing by it.
    sdl.pauseAudioDevice(speaker.device, 0);
    speaker.state = AudioState::Open;
    return true;
}

bool StartSquareTone(int hz) {
    if (!OpenToneAudio())
        return false;
    speaker.hz.store(hz);
    return true;
}

void StopSquareTone() {
    // The device keeps running and plays zeros, so the next tone needs no reopening.
    speaker.hz.store(0);
}

void CloseToneAudio() {
    if (speaker.state == AudioState::Open) {
        speaker.sdl.closeAudioDevice(speaker.device);
        speaker.sdl.quitSubSystem(SDL_INIT_AUDIO);
    }
    speaker.state = AudioState::Unopened;
}

} // namespace

void InstallToneDevice() {
    InstallTones({.start = StartSquareTone, .stop = StopSquareTone, .close = CloseToneAudio});
}
