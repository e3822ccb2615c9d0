// Speaker, delay and date through the installed backend and sound device.
#include "platform/speaker.h"

#include "platform/tones.h"

void Sound(int hz) {
    if (!StartTone(hz) && Machine.toneStandIn)
        Machine.toneStandIn(hz);
}

void NoSound() {
    StopTone();
}

void SoundBell() {
    if (Machine.bell)
        Machine.bell();
}

void Delay(int ms) {
    if (Machine.present)
        Machine.present();
    if (Machine.sleep)
        Machine.sleep(ms);
}

CalendarDate Today() {
    if (Machine.today)
        return Machine.today();
    return SystemDate();
}
