// The tablet's address as a QR code drawn in the text screen's block characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The rows of the code in CP866 half blocks, two rows of modules to a text row, light
// modules as the characters' foreground, a light margin of two modules all round. Empty
// when the text does not fit a code.
std::vector<std::string> AddressCodeRows(std::string_view text);
