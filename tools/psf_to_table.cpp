// Turns an 8x8 console font (PSF1 or PSF2, gzip-compressed or not) into the C++ glyph
// table of the graphics screen, one glyph per CP866 code.
//
// Usage: psf_to_table FONT.psf[.gz] OUTPUT.inc
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/cp866.h"

namespace {

using Glyph = std::array<uint8_t, 8>;

struct Font {
    std::vector<Glyph> glyphs;
    // For every glyph, the code points it shows (empty without a Unicode table).
    std::vector<std::vector<char32_t>> codes;
};

std::optional<std::vector<uint8_t>> ReadCompressed(const char* path) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 4096> chunk = {};
    int got = 0;
    while ((got = gzread(file, chunk.data(), unsigned(chunk.size()))) > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    bool failed = got < 0;
    gzclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// PSF1 Unicode table: per glyph, 16-bit code points ended by 0xFFFF (0xFFFE starts sequences).
void ReadPsf1Codes(const std::vector<uint8_t>& b, std::size_t at, Font& font) {
    font.codes.assign(font.glyphs.size(), {});
    for (std::size_t glyph = 0; glyph < font.glyphs.size() && at + 1 < b.size(); ++glyph) {
        bool inSequence = false;
        for (; at + 1 < b.size(); at += 2) {
            char32_t code = char32_t(b[at] | b[at + 1] << 8);
            if (code == 0xFFFF) {
                at += 2;
                break;
            }
            if (code == 0xFFFE)
                inSequence = true;
            else if (!inSequence)
                font.codes[glyph].push_back(code);
        }
    }
}

// PSF2 Unicode table: per glyph, UTF-8 code points ended by 0xFF (0xFE starts sequences).
void ReadPsf2Codes(const std::vector<uint8_t>& b, std::size_t at, Font& font) {
    font.codes.assign(font.glyphs.size(), {});
    for (std::size_t glyph = 0; glyph < font.glyphs.size() && at < b.size(); ++glyph) {
        std::size_t end = at;
        while (end < b.size() && b[end] != 0xFF)
            ++end;
        std::string entry(b.begin() + long(at), b.begin() + long(end));
        std::size_t sequences = entry.find('\xFE');
        std::string_view singles = std::string_view(entry).substr(0, sequences);
        for (std::size_t pos = 0; pos < singles.size();)
            font.codes[glyph].push_back(DecodeUtf8(singles, pos));
        at = end + 1;
    }
}

bool ReadGlyphs(const std::vector<uint8_t>& b, std::size_t at, std::size_t count, Font& font) {
    if (at + count * 8 > b.size())
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        Glyph glyph = {};
        for (std::size_t row = 0; row < 8; ++row)
            glyph[row] = b[at + i * 8 + row];
        font.glyphs.push_back(glyph);
    }
    return true;
}

// Only 8x8 fonts are taken: the graphics screen's characters are 8 pixels square.
std::optional<Font> ParsePsf(const std::vector<uint8_t>& b, std::string& error) {
    Font font;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        uint8_t mode = b[2];
        std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
        if (b[3] != 8) {
            error = "the font is not 8 pixels high";
            return std::nullopt;
        }
        if (!ReadGlyphs(b, 4, count, font)) {
            error = "the font file ends inside its glyphs";
            return std::nullopt;
        }
        if ((mode & 0x06) != 0)
            ReadPsf1Codes(b, 4 + count * 8, font);
        return font;
    }
    if (b.size() >= 32 && Le32(b, 0) == 0x864AB572) {
        uint32_t headerSize = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16);
        uint32_t bytesPerGlyph = Le32(b, 20), height = Le32(b, 24), width = Le32(b, 28);
        if (width != 8 || height != 8 || bytesPerGlyph != 8) {
            error = "the font is not 8x8";
            return std::nullopt;
        }
        if (count > 65536 || !ReadGlyphs(b, headerSize, count, font)) {
            error = "the font file ends inside its glyphs";
            return std::nullopt;
        }
        if ((flags & 0x01) != 0)
            ReadPsf2Codes(b, headerSize + std::size_t(count) * 8, font);
        return font;
    }
    error = "not a PSF font";
    return std::nullopt;
}

// The glyph that shows CP866 code c: found by its code point when the font has a Unicode
// table, else the glyph at position c (console fonts for Russian are laid out in CP866).
Glyph GlyphForCode(const Font& font, uint8_t code) {
    char32_t wanted = Cp866GlyphToUnicode(code);
    for (std::size_t i = 0; i < font.codes.size(); ++i)
        for (char32_t shown : font.codes[i])
            if (shown == wanted)
                return font.glyphs[i];
    return code < font.glyphs.size() ? font.glyphs[code] : Glyph{};
}

bool WriteTable(const Font& font, const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return false;
    std::fprintf(out, "// Generated by psf_to_table: 8x8 glyphs by CP866 code, top row first, "
                      "bit 7 the leftmost pixel.\n");
    for (int code = 0; code < 256; ++code) {
        Glyph glyph = GlyphForCode(font, uint8_t(code));
        std::fprintf(out,
                     "{{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}}, "
                     "// 0x%02X\n",
                     glyph[0], glyph[1], glyph[2], glyph[3], glyph[4], glyph[5], glyph[6], glyph[7],
                     code);
    }
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf_to_table FONT.psf[.gz] OUTPUT.inc\n");
        return 2;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadCompressed(argv[1]);
    if (!bytes) {
        std::fprintf(stderr, "psf_to_table: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    std::optional<Font> font = ParsePsf(*bytes, error);
    if (!font) {
        std::fprintf(stderr, "psf_to_table: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WriteTable(*font, argv[2])) {
        std::fprintf(stderr, "psf_to_table: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
