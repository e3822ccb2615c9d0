// What both backends write into SVG: numbers, colours and escaped text.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "documents/canvas.h"

inline std::string SvgNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

inline std::string SvgColour(const Colour& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(colour.red * 255)),
                  int(std::lround(colour.green * 255)), int(std::lround(colour.blue * 255)));
    return text;
}

// Text as XML character data; control codes have no place in XML and are left out.
inline void AppendSvgEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (uint8_t(c) >= 0x20 || c == '\t')
            out += c;
    }
}
