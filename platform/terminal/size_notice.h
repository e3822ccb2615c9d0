// The notice shown in place of the screen while the terminal is smaller than 80x25.
#pragma once

// Draws the notice over the whole terminal, wrapped to its width. With exitPending it tells
// that the question about leaving waits for a terminal of 80x25.
void DrawSizeNotice(bool exitPending);
