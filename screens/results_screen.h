// The results screen: the report in the viewer, then store, print or return.
#pragma once

#include "common/base_record.h"
#include "database/base_file.h"

// Shows "tav.RAB" and offers "ВОЗВРАТ", "ЗАПИСЬ В БАЗУ" and "ПЕЧАТЬ" until "ВОЗВРАТ"; the store
// writes examination into base while it is unsaved. True when it was stored here: the caller
// then counts the examination as stored.
bool ShowResults(BaseFile& base, const BaseRecord& examination, bool unsaved);

// With unstored results (unsaved), asks whether to give them up; false when the examiner
// keeps them with Esc. True at once when there is nothing to lose.
bool GiveUpUnsavedResults(bool unsaved);

// Stores examination into base, asking first when there is no such file ("НЕТ" creates
// nothing) and telling every failure with its code. True when the record is in the file:
// then the caller counts the examination as stored and a new one starts with the subject.
bool StoreExamination(BaseFile& base, const BaseRecord& examination);
