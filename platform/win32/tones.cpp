// The PC speaker as a square wave on the sound device: one second of the tone, looped
// until the next tone or silence.
#include "platform/win32/tones.h"

#include <windows.h>

#include <cstdint>
#include <mmsystem.h>
#include <vector>

#include "platform/backends.h"
#include "platform/tones.h"

namespace {

// Plays a tone by handing the sound device one second of samples and letting it loop them.
// InstallToneDevice registers the start, stop and close functions, which share the one speaker
// record. The device is opened at the first tone and stays open between tones until it is closed.
// The sample buffer must stay in place while it is queued, so Unqueue comes before each change to
// it.
constexpr int16_t Level = 6000;

enum class DeviceState { Unopened, Open, Unavailable };

struct {
    DeviceState state = DeviceState::Unopened;
    HWAVEOUT device = nullptr;
    WAVEHDR header = {};
    bool queued = false;
    std::vector<int16_t> samples;
} speaker = {};

bool OpenDevice() {
    // Opening is tried once. After a failure later tones return false at once, until
    // CloseToneAudio sets the state back to Unopened.
    if (speaker.state != DeviceState::Unopened)
        return speaker.state == DeviceState::Open;
    speaker.state = DeviceState::Unavailable;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = SquareWaveRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = SquareWaveRate * 2;
    if (waveOutOpen(&speaker.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return false;
    speaker.state = DeviceState::Open;
    return true;
}

void Unqueue() {
    if (!speaker.queued)
        return;
    // The reset ends the endless loop and gives the buffer back; a header still queued cannot be
    // unprepared.
    waveOutReset(speaker.device);
    waveOutUnprepareHeader(speaker.device, &speaker.header, sizeof(speaker.header));
    speaker.queued = false;
}

} // namespace

// A whole second holds a whole number of periods at any frequency in hertz.
std::vector<int16_t> SquareWaveSecond(int hz) {
    std::vector<int16_t> samples(SquareWaveRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Counts the half periods passed, even ones high and odd ones low. At 441 Hz the level
        // changes every 50 samples: sample 49 gives 0, sample 50 gives 1. The 64-bit product
        // cannot overflow.
        auto halfPeriods = (unsigned long long)(i) * unsigned(hz) * 2 / SquareWaveRate;
        samples[i] = (halfPeriods & 1) == 0 ? Level : int16_t(-Level);
    }
    return samples;
}

namespace {

bool StartSquareTone(int hz) {
    if (hz <= 0 || !OpenDevice())
        return false;
    // The device reads straight from the old samples, so it must let go of them before they are
    // replaced.
    Unqueue();
    speaker.samples = SquareWaveSecond(hz);
    speaker.header = {};
    speaker.header.lpData = reinterpret_cast<LPSTR>(speaker.samples.data());
    speaker.header.dwBufferLength = DWORD(speaker.samples.size() * sizeof(int16_t));
    if (waveOutPrepareHeader(speaker.device, &speaker.header, sizeof(speaker.header)) !=
        MMSYSERR_NOERROR)
        return false;
    // Both flags on one header make this buffer the whole loop. They are added after preparing,
    // which needs the header's flags clear.
    speaker.header.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
    speaker.header.dwLoops = 0xFFFFFFFFu;
    if (waveOutWrite(speaker.device, &speaker.header, sizeof(speaker.header)) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(speaker.device, &speaker.header, sizeof(speaker.header));
        return false;
    }
    speaker.queued = true;
    return true;
}

void StopSquareTone() {
    if (speaker.state == DeviceState::Open)
        Unqueue();
}

void CloseToneAudio() {
    if (speaker.state == DeviceState::Open) {
        Unqueue();
        waveOutClose(speaker.device);
    }
    speaker.device = nullptr;
    // Lets the next tone open the device afresh, even after an earlier failure.
    speaker.state = DeviceState::Unopened;
}

} // namespace

void InstallToneDevice() {
    InstallTones({.start = StartSquareTone, .stop = StopSquareTone, .close = CloseToneAudio});
}
