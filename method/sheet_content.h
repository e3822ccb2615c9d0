// The content of one subject's profile sheet, computed from the stored records of the series.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "method/profile.h"
#include "method/series_analysis.h"

// One stored record of the series, as the database holds it.
struct SheetExamination {
    // The record's index in the database file.
    int record = 0;
    BaseRecord data;
    // The stored surname's length byte, which a damaged record may hold beyond the field.
    int surnameLength = 0;
};

// What makes a record of the series odd: those marked undrawn are left off the sheet.
enum class RecordFault {
    // A count outside 0 to 6; value is the count, factor the factor it belongs to.
    CountOutOfRange,
    // One round of a factor holds more choices than its portraits, so it has no sign; value is
    // the round's sum.
    NoSign,
    // A factor's four counts do not add up to its six portraits, as the shell's manual entry
    // may store them; value is their sum. A remark only.
    TotalsOther,
    // Nothing stored: no surname, no date, no choice.
    Empty,
    // The surname's length byte beyond its field; value is the byte.
    SurnameLength,
    // The file ends inside this record.
    CutShort,
};
struct RecordFinding {
    int record = 0;
    RecordFault fault = RecordFault::Empty;
    int value = 0;
    int factor = 0;
    bool drawn = false;
    // Told, but no damage: the exit status stays.
    bool remark = false;
};

// One profile as the sheet shows it.
struct SheetProfile {
    // 1 to N in date order.
    int number = 1;
    int record = 0;
    // DD.MM.YYYY, or the stored text when it is not a date.
    std::string date;
    uint8_t sex = ' ';
    int age = 0;
    Profile main = {}, comparative = {}, secondPlan = {};
};

struct SheetContent {
    // CP866, as stored; the sex and age those of the latest examination.
    std::string surname;
    uint8_t sex = ' ';
    int age = 0;
    // The profiles do not share one sex and one age: each shows its own.
    bool ownFacts = false;
    // The sex differs or the age goes backward in date order: perhaps two people.
    bool namesakes = false;
    std::vector<SheetProfile> profiles;
    // The formula of every record of the series, as the formula window computes it (CP866).
    std::vector<std::string> formula;
    std::vector<RecordFinding> findings;
    // The series analysis of the same records, on pages of its own after the profiles.
    SeriesAnalysis analysis;
};

// A stored date YY/MM/DD as DD.MM.YYYY, the century by the stored year (00-50 the 2000s,
// the rest the 1900s); any other text as it stands.
std::string ShownDate(std::string_view stored);

// The profiles in date order (ties in file order), those that can be drawn; the records that
// are odd named.
SheetContent ComputeSheetContent(const std::vector<SheetExamination>& series);
// One record among the series whose file ends inside it.
void AddCutShortFinding(SheetContent& content, int record);
