// The database browser of main-menu item 7.
#pragma once

#include "common/base_record.h"
#include "common/choice_counts.h"
#include "database/base_file.h"
#include "screens/show_formula.h"

// What the browser takes of the shell's examination.
struct BrowseContext {
    bool resultsUnsaved = false; // Enter asks before it gives them up
    // The method a stored report is written by again.
    bool professionMode = true;
    bool secondPlan = false;
    // What "2" of the formula window prints the profile sheet with; nullptr where there is
    // none.
    SheetPrinter printSheet = nullptr;
};

// What the browser leaves for the shell to apply: the stored examination Enter made current
// last (loaded), and whether its report was written, with the counts it was written from.
struct BrowseOutcome {
    bool loaded = false;
    BaseRecord examination;
    bool reported = false;
    ChoiceCounts counts = {};
};

// Lists the live records of "tav.BAZ" a page at a time; moves, searches by surname, deletes,
// edits the information line, shows a stored report again (Enter) and the subject's formula
// (F1), until Esc. Returns at once when the database holds no live record. base stays open.
BrowseOutcome BrowseBase(BaseFile& base, const BrowseContext& context);
