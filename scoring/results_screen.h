// The results screen: the report in the viewer, then store, print or return; and the screens
// of the database's outcomes, which the browser shows too.
#pragma once

#include "common/io_result.h"

// Shows "tav.RAB" and offers "ВОЗВРАТ", "ЗАПИСЬ В БАЗУ" and "ПЕЧАТЬ" until "ВОЗВРАТ".
void ShowResults();

// With unstored results, asks whether to give them up; false when the examiner keeps them
// with Esc. True at once when there is nothing to lose.
bool GiveUpUnsavedResults();

// Stores the current examination into "tav.BAZ", asking first when there is no such file
// ("НЕТ" creates nothing) and telling every failure with its code. True when the record is
// in the file: then the examination counts as stored and a new one starts with the subject.
bool StoreCurrentExamination();

// Shows a failed operation on "tav.BAZ" with its code and waits for a key.
void ShowBaseError(IoResult code);
