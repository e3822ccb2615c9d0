// The compiled-in 8x8 glyph table, generated from the console font at build time.
#include "platform/font8x8.h"

const std::array<Glyph8x8, 256> Font8x8 = {{
#include "font8x8_table.inc"
}};
