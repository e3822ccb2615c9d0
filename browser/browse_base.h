// The database browser of main-menu item 7.
#pragma once

#include "browser/show_formula.h"

// Lists the live records of "tav.BAZ" a page at a time; moves, searches by surname, deletes,
// edits the information line, shows a stored report again (Enter) and the subject's formula
// (F1), whose "2" prints the profile sheet through printSheet (nullptr where there is none),
// until Esc. Returns at once when the database holds no live record. The file stays open.
void BrowseBase(SheetPrinter printSheet);
