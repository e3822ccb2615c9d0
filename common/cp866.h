// Code page 866: the character set of every screen, text and file of the system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code points of CP866 bytes 128 to 255.
inline constexpr std::array<char32_t, 128> Cp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The PC's glyphs for the control codes 0 to 31, as the text screen shows them.
inline constexpr std::array<char32_t, 32> PcControlGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Unicode of one CP866 byte as text (codes below 128 are ASCII).
constexpr char32_t Cp866ToUnicode(uint8_t byte) {
    return byte < 128 ? char32_t(byte) : Cp866High[byte - 128];
}

// Unicode of one byte as the PC screen shows it: control codes as their glyphs.
constexpr char32_t Cp866GlyphToUnicode(uint8_t byte) {
    if (byte < 32)
        return PcControlGlyphs[byte];
    if (byte == 127)
        return U'⌂';
    return Cp866ToUnicode(byte);
}

// The CP866 byte of a code point, or -1 when the code page has none.
constexpr int UnicodeToCp866(char32_t code) {
    if (code < 128)
        return int(code);
    for (int i = 0; i < 128; ++i)
        if (Cp866High[i] == code)
            return 128 + i;
    return -1;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Malformed bytes give U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(pos);
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0 || pos + extra >= text.size() + (extra == 0 ? 1 : 0)) {
        ++pos;
        return 0xFFFD;
    }
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return code;
}

// Appends the UTF-8 form of a code point.
inline void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// CP866 text as UTF-8 (control codes kept as they are).
inline std::string Cp866ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text)
        AppendUtf8(out, Cp866ToUnicode(uint8_t(c)));
    return out;
}

// The plain form of a typographic character code page 866 lacks (dashes, quotes, the ellipsis,
// thin spaces), as a typewriter writes it; empty for any other character.
constexpr std::string_view PlainFormOf(char32_t code) {
    switch (code) {
    case U'\u2010': // hyphen
    case U'\u2011': // non-breaking hyphen
    case U'\u2012': // figure dash
    case U'\u2013': // en dash
    case U'\u2014': // em dash
    case U'\u2015': // horizontal bar
    case U'\u2212': // minus sign
        return "-";
    case U'\u00AB': // «
    case U'\u00BB': // »
    case U'\u201C': // “
    case U'\u201D': // ”
    case U'\u201E': // „
    case U'\u201F':
    case U'\u2033':
        return "\"";
    case U'\u2018': // ‘
    case U'\u2019': // ’
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':
        return "'";
    case U'\u2026': // …
        return "...";
    case U'\u2002':
    case U'\u2003':
    case U'\u2009': // thin space
    case U'\u200A':
    case U'\u202F': // narrow non-breaking space
        return " ";
    case U'\u2022': // bullet
        return "*";
    default:
        return {};
    }
}

// UTF-8 text as CP866; a character the code page lacks becomes '?'.
inline std::string Utf8ToCp866(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        int byte = UnicodeToCp866(DecodeUtf8(text, pos));
        out += char(byte < 0 ? '?' : byte);
    }
    return out;
}

// A UTF-8 literal turned into CP866 bytes at compile time: "ВНИМАНИЕ!"_cp.
#ifdef __CPPCHECK__
// The static analyser cannot read class-type template parameters; it is shown the literal's
// bytes as they stand, which is all it needs to follow the code.
constexpr std::string_view operator""_cp(const char* text, std::size_t length) {
    return {text, length};
}
#else
template <std::size_t N> struct Utf8Literal {
    char text[N] = {};
    constexpr Utf8Literal(const char (&source)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = source[i];
    }
};

template <Utf8Literal Source> struct Cp866Literal {
    static constexpr std::size_t Length = [] {
        std::string_view view(Source.text, sizeof(Source.text) - 1);
        std::size_t count = 0;
        for (std::size_t pos = 0; pos < view.size(); ++count)
            DecodeUtf8(view, pos);
        return count;
    }();
    static constexpr std::array<char, Length + 1> Bytes = [] {
        std::array<char, Length + 1> bytes{};
        std::string_view view(Source.text, sizeof(Source.text) - 1);
        std::size_t i = 0;
        for (std::size_t pos = 0; pos < view.size(); ++i) {
            int byte = UnicodeToCp866(DecodeUtf8(view, pos));
            bytes[i] = char(byte < 0 ? '?' : byte);
        }
        return bytes;
    }();
};

template <Utf8Literal Source> constexpr std::string_view operator""_cp() {
    return {Cp866Literal<Source>::Bytes.data(), Cp866Literal<Source>::Length};
}
#endif
