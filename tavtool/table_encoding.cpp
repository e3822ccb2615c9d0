// Checking UTF-8 and converting code page 1251.
#include "tavtool/table_encoding.h"

#include <array>
#include <cstdint>

#include "common/cp866.h"

namespace {

// Code page 1251, codes 0x80 to 0xBF; 0xC0 to 0xFF are А to я in order.
constexpr std::array<char16_t, 64> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Tells whether text is UTF-8 and converts code page 1251 to UTF-8. IsUtf8 steps from lead byte to
// lead byte and stops at the first bad sequence; empty text passes. Cp1251ToUtf8 has a result for
// each byte value, so it reports no failure, and it does not check whether its input is UTF-8
// already: such text would be encoded twice.
uint8_t Byte(std::string_view text, std::size_t i) {
    return static_cast<uint8_t>(text[i]);
}

bool Continuation(std::string_view text, std::size_t i) {
    // Byte checks no bounds, so the test is made here; a sequence cut off by the end of the text
    // fails like a malformed one.
    return i < text.size() && (Byte(text, i) & 0xC0) == 0x80;
}

} // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const uint8_t lead = Byte(text, i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        uint8_t low = 0x80, high = 0xBF; // the bounds of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F
            // would give a surrogate, so ED A0 80 is refused.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            // The same for four bytes: F0 needs 90 or more to reach U+10000, and F4 at most 8F to
            // stay within U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + 1 >= text.size() || Byte(text, i + 1) < low || Byte(text, i + 1) > high)
            return false;
        for (std::size_t k = 2; k <= extra; ++k)
            if (!Continuation(text, i + k))
                return false;
        i += extra + 1;
    }
    return true;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const uint8_t byte = static_cast<uint8_t>(c);
        // ASCII is the same in both encodings. From 0xC0 the letters run as in Unicode: 0xE0 gives
        // 0x0410 + 0x20, which is U+0430.
        if (byte < 0x80)
            out += c;
        else if (byte >= 0xC0)
            AppendUtf8(out, char32_t(0x0410 + (byte - 0xC0)));
        else
            AppendUtf8(out, Cp1251High[byte - 0x80]);
    }
    return out;
}
