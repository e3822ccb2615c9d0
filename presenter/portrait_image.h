// A portrait as the tablet's page shows it: the PCX file read anew and turned into PNG.
#pragma once

#include <cstdint>
#include <vector>

// The picture of series s and position p (both from 1), cut to its 160 x 160 cell, in the
// standard EGA colours, each pixel twice as wide and 960/350 times as tall, as the 4:3
// screen shows the 640 x 350 one. Returns the PcxResult of reading and decoding it (0 with
// png filled). One call at a time: the graphics surface, the decoder and the file layer
// are one of each.
int PortraitPng(int series, int position, std::vector<uint8_t>& png);
