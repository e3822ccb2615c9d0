// What a program's main installs under the system: each built for the system at hand, the
// terminal (ncursesw) or the Win32 console, the SDL2 or the GDI window, SDL2 audio or waveOut.
#pragma once

// Takes the terminal or console (a UTF-8 locale, 80x25) for the text screen and keyboard and
// installs the machine hooks. Ends the program with a message when standard input or
// output is not a terminal.
void InstallTextScreen();
// Installs the machine and graphics hooks of the presenter's window; the window opens only
// at InitGraphics, which fails (-2) when no display can be opened.
void InstallGraphicsWindow();
// Installs the sound device of the tones; the device is opened at the first tone.
void InstallToneDevice();
