// The current examination's steps through the layers below, each outcome applied to ExamState.
#pragma once

// The report of the current examination by the menu's method and second-plan flag; the counts
// it was written from become the working ones. False when a file failed (told already).
bool BuildCurrentReport();
// The same report of the counts this shell wrote or loaded (the working ones): a tav.dat
// another program changed meanwhile is said so and written again from them first.
bool BuildKeptReport();
// The results screen for the current examination with the working counts; a store there
// ends the examination as StoreCurrentExamination does.
void ShowCurrentResults();
// Stores the current examination with the working counts. True when it is in the file: the
// examination counts as stored and a new one starts with the subject.
bool StoreCurrentExamination();
// With unstored results, asks whether to give them up; false when the examiner keeps them.
bool GiveUpCurrentResults();
// The database browser; a stored examination it made current becomes the current one.
void BrowseStoredExaminations();
