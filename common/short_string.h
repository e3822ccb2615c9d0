// Short strings: a length byte and a fixed field of CP866 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t Max> struct ShortString {
    static constexpr std::size_t Capacity = Max;
    uint8_t length = 0;
    // Characters behind length mean nothing; they may hold an earlier, longer value.
    char chars[Max] = {};

    // The value, with a length beyond the field taken as the field's width.
    std::string_view View() const { return {chars, length > Max ? Max : std::size_t(length)}; }
    std::string Text() const { return std::string(View()); }
    // Stores a value cut to the field's width; characters behind it are kept.
    void Assign(std::string_view value) {
        std::size_t n = value.size() > Max ? Max : value.size();
        value.copy(chars, n);
        length = uint8_t(n);
    }
};
