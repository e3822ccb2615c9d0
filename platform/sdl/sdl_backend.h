// The SDL2 backend of the presenter: the graphics surface full-screen, keys, tones.
#pragma once

#include "platform/crt_view.h"

// Installs the machine and graphics hooks; the window opens only at InitGraphics, and
// InitGraphics fails (-2) when no display can be opened.
void InstallSdlBackend();
