// The main menu, the main loop and the way out of the shell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int MainMenuItems = 9;

std::array<std::string, MainMenuItems> MainMenuTexts();
void MainMenu(int16_t& menuChoice);
// Acts on one chosen item.
void RunMenuItem(int16_t item);
[[noreturn]] void RunMainLoop();
// Ends the program after the question about unsaved results; returns when cancelled.
void ExitProgram();
// Whether ExitProgram asks before it ends the program.
bool ExitAsksFirst();
