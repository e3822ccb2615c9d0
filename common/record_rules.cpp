// The rules of a stored record's surname and date.
#include "common/record_rules.h"

namespace {

// "А" to "Я" in CP866.
bool CapitalLetter(char c) {
    // The cast matters where char is signed: there these letters are negative and would fail the
    // range test.
    auto code = uint8_t(c);
    return code >= 0x80 && code <= 0x9F;
}

bool TwoDigits(std::string_view text, std::size_t at, int& value) {
    char high = text[at], low = text[at + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9')
        return false;
    value = (high - '0') * 10 + (low - '0');
    return true;
}

// The month must be 1 to 12, because it indexes the table. February stands there with 29 days and
// is corrected first: year 23 gives 28, years 24 and 00 give 29.
int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 != 0)
        return 28;
    return days[month - 1];
}

} // namespace

bool SurnameAcceptable(std::string_view surname) {
    std::size_t n = surname.size();
    if (n < SurnameMinimum || n > SurnameWidth)
        return false;
    for (char c : surname)
        if (!CapitalLetter(c) && c != ' ')
            return false;
    // The length check above keeps n - 4 from running below zero. In "ИВАНОВ А Н", n is 10, so the
    // letters are at 9 and 7 and the spaces at 8 and 6.
    return CapitalLetter(surname[n - 1]) && surname[n - 2] == ' ' &&
           CapitalLetter(surname[n - 3]) && surname[n - 4] == ' ';
}

bool ParseStoredDate(std::string_view date, StoredDate& parsed) {
    if (date.size() != DateWidth || date[2] != '/' || date[5] != '/')
        return false;
    StoredDate d;
    if (!TwoDigits(date, 0, d.year) || !TwoDigits(date, 3, d.month) || !TwoDigits(date, 6, d.day))
        return false;
    // The month is tested before DaysInMonth is called with it. parsed is assigned only after this
    // check, so a refused date leaves the caller's value as it was.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return false;
    parsed = d;
    return true;
}
