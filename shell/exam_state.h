// ExamState: the shell's one global record of the current examination.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/base_record.h"
#include "common/choice_counts.h"
#include "common/factors.h"
#include "database/base_file.h"

struct ExamStateRecord {
    int16_t MenuChoice = 1;
    bool SubjectEntered = false;
    bool ResultsReady = false;
    bool ResultsUnsaved = false;
    bool DatabaseOpen = false;
    bool ProfessionMode = true;
    bool SecondPlan = false;
    BaseRecord Current;
    // The examination date of this run; a record loaded from the database brings its own
    // date into Current, and the subject entry puts this one back.
    ShortString<8> RunDate;
    ChoiceCounts Counts = {};
};

extern ExamStateRecord ExamState;
// The database the shell stores into and browses; DatabaseOpen tells whether it is open. Kept
// beside ExamState rather than in it, since an open file is never copied with a record.
extern BaseFile ShellBase;
