// The terminal backend: the text screen and keyboard on a real terminal through ncursesw.
#pragma once

// Takes the terminal (UTF-8 locale, at least 80x25) and installs the machine hooks.
// Ends the program with a message when standard input or output is not a terminal.
void InstallTerminal();
