// The text viewer: any text file, 18 lines a page, moved by a line, a page or to its ends.
#pragma once

#include <string_view>

// Shows the file until Esc; a missing file raises the alarm, a read failure shows its code.
// The name is cut to 9 characters.
void ViewTextFile(std::string_view fileName);
