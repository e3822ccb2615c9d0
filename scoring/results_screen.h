// The results screen: the report in the viewer, then store, print or return.
#pragma once

// Shows "tav.RAB" and offers "ВОЗВРАТ", "ЗАПИСЬ В БАЗУ" and "ПЕЧАТЬ" until "ВОЗВРАТ".
void ShowResults();

// With unstored results, asks whether to give them up; false when the examiner keeps them
// with Esc. True at once when there is nothing to lose.
bool GiveUpUnsavedResults();
