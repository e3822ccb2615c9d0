// Small stand-in portraits for the presenter's tests: PCX files whose colours tell which
// series and position they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int FixtureSize = 150;
// The band at the top of a fixture portrait shows its series, the rest its position.
inline constexpr int FixtureBandRows = 10;
inline constexpr uint8_t SeriesColor(int series) {
    return uint8_t(8 + series);
}
inline constexpr uint8_t PositionColor(int position) {
    return uint8_t(position);
}

// A 16-colour PCX file (4 planes, run-length coded) of one colour with a band on top.
std::vector<uint8_t> EncodeBandedPcx(int width, int height, uint8_t bandColor, uint8_t color);
// Writes r11.pcx .. r68.pcx into the current directory; 0 or errno.
int WriteFixturePortraits();
int WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
