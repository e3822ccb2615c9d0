// Menu item 1: the subject's surname, age, sex and additional information.
#pragma once

#include <string_view>

// Takes the subject into ExamState.Current and starts the examination afresh; Esc at the
// question about unsaved results leaves everything as it was.
void EnterSubject();

// Capital Cyrillic letters or spaces, at least five, ending in two single-letter initials
// each after a space ("ИВАНОВ А Н"). Text in CP866.
bool SurnameAcceptable(std::string_view surname);
