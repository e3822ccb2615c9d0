// Escaping and cutting the fields that messages echo.
#include "tavtool/shown_text.h"

#include "common/cp866.h"

namespace {

// Prepares typed or stored text for messages and tables by writing control bytes as \xNN.
// ShownCp866 takes one byte as one character, while ShownUtf8 asks SequenceAt how many bytes the
// next character has and escapes a single byte when the answer is 0. Both add quotes and cut at
// ShownCharacters; WithoutControls does neither.
constexpr bool ControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The length of the well-formed UTF-8 sequence at pos, 0 when there is none; C1 controls
// (U+0080 to U+009F) count as none, so that they are escaped too.
std::size_t SequenceAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    // C0 and C1 could only begin overlong forms, and leads from F5 up would pass U+10FFFF, so they
    // get size 0.
    const std::size_t size = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    // The length test must precede the loop, which reads up to size - 1 bytes past pos.
    if (size == 0 || pos + size > text.size())
        return 0;
    for (std::size_t i = 1; i < size; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80)
            return 0;
    std::size_t decoded = pos;
    // The bytes C2 85 are well formed but mean U+0085, so the result is 0 and ShownUtf8 writes
    // \xC2\x85.
    const char32_t code = DecodeUtf8(text, decoded);
    return code >= 0x80 && code <= 0x9F ? 0 : size;
}

} // namespace

void AppendEscapedByte(std::string& text, unsigned char byte) {
    constexpr char hex[] = "0123456789ABCDEF";
    text.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
}

std::string ShownCp866(std::string_view cp866) {
    std::string text = "\"";
    for (std::size_t i = 0; i < cp866.size(); ++i) {
        // Tested only while another byte waits: 40 characters appear whole, and 41 give the first
        // 40 and the mark.
        if (i == ShownCharacters) {
            text += "…";
            break;
        }
        const auto byte = static_cast<unsigned char>(cp866[i]);
        if (ControlByte(byte))
            AppendEscapedByte(text, byte);
        else
            AppendUtf8(text, Cp866ToUnicode(byte));
    }
    return text + "\"";
}

std::string ShownUtf8(std::string_view utf8) {
    std::string text = "\"";
    std::size_t shown = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++shown) {
        if (shown == ShownCharacters) {
            text += "…";
            break;
        }
        const std::size_t size = SequenceAt(utf8, pos);
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        // Only one byte is escaped before trying again at the next, so a broken sequence does not
        // swallow the valid character after it. An escaped byte counts as one shown character.
        if (size == 0 || ControlByte(byte)) {
            AppendEscapedByte(text, byte);
            ++pos;
        } else {
            text.append(utf8.substr(pos, size));
            pos += size;
        }
    }
    return text + "\"";
}

std::string WithoutControls(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (ControlByte(byte))
            AppendEscapedByte(safe, byte);
        else
            safe += c;
    }
    return safe;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
