// What the examiner is told of a failure on one of the system's files.
#pragma once

#include <string>
#include <string_view>

#include "common/cp866.h"
#include "common/io_result.h"

// Said of a symbolic link another user put at one of the system's names: it was not opened.
inline constexpr std::string_view ForeignLinkTail = " - ССЫЛКА ЧУЖОГО ПОЛЬЗОВАТЕЛЯ, НЕ ОТКРЫТА"_cp;

// The file name a message names ("tav.dat" in "ОШИБКА ЧТЕНИЯ tav.dat, КОД "): the first word
// of Latin letters and digits with a dot inside.
inline std::string_view FileNameIn(std::string_view text) {
    auto latin = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos;
         dot = text.find('.', dot + 1)) {
        if (dot == 0 || dot + 1 >= text.size() || !latin(text[dot - 1]) || !latin(text[dot + 1]))
            continue;
        std::size_t first = dot, end = dot + 1;
        while (first > 0 && latin(text[first - 1]))
            --first;
        while (end < text.size() && (latin(text[end]) || text[end] == '.'))
            ++end;
        return text.substr(first, end - first);
    }
    return {};
}

// A link of another user named as such ("tav.BAZ - ССЫЛКА ..."); any other failure is the
// caller's text followed by its code.
inline std::string FileFailureText(std::string_view name, std::string_view text, IoResult code) {
    if (code == IoForeignLink)
        return std::string(name) + std::string(ForeignLinkTail);
    return std::string(text) + std::to_string(IoCode(code));
}

// The same, the name taken from the text itself.
inline std::string FileFailureText(std::string_view text, IoResult code) {
    return FileFailureText(FileNameIn(text), text, code);
}
