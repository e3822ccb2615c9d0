// tavtool's texts in the user's language: gettext's catalogue, English where it has none.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

// Chooses the language from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and finds the
// catalogue beside the program (locale/) or where it is installed (../../share/locale).
void StartTranslation(const char* programPath);

// The text in the user's language.
std::string Tr(const char* english);
// The singular or plural form for n, as the language forms it ("1 запись", "2 записи").
std::string TrN(const char* singular, const char* plural, long long n);

// The pattern with each %s replaced by the next part, in order.
std::string FormatParts(std::string_view pattern, const std::string* parts, std::size_t count);

inline std::string FormatPart(const std::string& text) {
    return text;
}
inline std::string FormatPart(std::string_view text) {
    return std::string(text);
}
inline std::string FormatPart(const char* text) {
    return text;
}
template <typename Number>
requires std::is_integral_v<Number> std::string FormatPart(Number value) {
    return std::to_string(value);
}

template <typename... Parts> std::string Format(std::string_view pattern, const Parts&... parts) {
    const std::array<std::string, sizeof...(Parts)> texts = {FormatPart(parts)...};
    return FormatParts(pattern, texts.data(), texts.size());
}
