// Menu item 1: the subject's surname, age, sex and additional information.
#pragma once

// Takes the subject into ExamState.Current and starts the examination afresh; Esc at the
// question about unsaved results leaves everything as it was.
void EnterSubject();
