// The sheet's content: dates as read, profiles in date order, odd records named.
#include "method/sheet_content.h"

#include <algorithm>
#include <cstdio>

#include "common/factor_totals.h"
#include "common/record_rules.h"
#include "method/formula.h"
#include "method/sign_table.h"

namespace {

// The 32 counts are two rounds of 16. The second round starts at index 16, and within a round each
// factor has its liked count at the even offset and its disliked count right after it.
Profile ComparativeProfile(const ChoiceCounts& counts) {
    Profile profile = {};
    for (int i = 0; i < 16; ++i)
        profile[i] = counts[16 + i];
    return profile;
}

// Days since year 0 of the stored date, for ordering; a text that is no date comes last.
long DateKey(std::string_view stored) {
    StoredDate date;
    // Sorts behind every real date: 31.12.2050 gives only 853215, far below 2^30.
    if (!ParseStoredDate(stored, date))
        return 1L << 30;
    const long year = StoredYearCentury(date.year) * 100L + date.year;
    // The factors 13 and 32 exceed the largest month and day, so a later date has the larger key:
    // 31.12.1999 gives 831999 and 01.01.2000 gives 832033.
    return (year * 13 + date.month) * 32 + date.day;
}

bool IsEmptyRecord(const BaseRecord& data) {
    if (!data.surname.View().empty() || !data.date.View().empty())
        return false;
    // Sex and age are not looked at, so a record holding only those still counts as empty.
    return std::all_of(data.counts.begin(), data.counts.end(), [](int16_t c) { return c == 0; });
}

// The faults of one record, in the order a reader looks for them.
void FindFaults(const SheetExamination& exam, std::vector<RecordFinding>& findings) {
    // No return here: the counts are still checked, so one record may get a second finding.
    if (exam.surnameLength > int(SurnameWidth))
        findings.push_back({exam.record, RecordFault::SurnameLength, exam.surnameLength});
    if (IsEmptyRecord(exam.data)) {
        // Ends the checks, since all-zero counts would also fail the totals check below.
        findings.push_back({exam.record, RecordFault::Empty});
        return;
    }
    bool outside = false;
    for (std::size_t i = 0; i < exam.data.counts.size(); ++i)
        if (!CountAcceptable(exam.data.counts[i])) {
            // Index 21 gives 21 % 16 = 5 and 5 / 2 = 2: factor 2, in the second round.
            findings.push_back(
                {exam.record, RecordFault::CountOutOfRange, exam.data.counts[i], int(i % 16) / 2});
            outside = true;
            break;
        }
    if (outside)
        return;
    for (int round = 0; round < 2; ++round)
        for (int factor = 0; factor < FactorCount; ++factor) {
            const int liked = exam.data.counts[16 * round + 2 * factor];
            const int disliked = exam.data.counts[16 * round + 2 * factor + 1];
            // The counts are within 0 to 6 here, so the sign is empty only when their sum exceeds
            // 6, as with 4 liked and 3 disliked.
            if (LookUpSign(liked, disliked).empty()) {
                findings.push_back(
                    {exam.record, RecordFault::NoSign, liked + disliked, factor, true});
                // A round above 6 also makes the factor's total wrong; returning avoids naming the
                // same fault twice.
                return;
            }
        }
    for (int factor = 0; factor < FactorCount; ++factor)
        if (FactorTotalWrong(exam.data.counts, factor)) {
            // The last two values are drawn and remark: the profile stays on the sheet.
            findings.push_back({exam.record, RecordFault::TotalsOther,
                                FactorTotal(exam.data.counts, factor), factor, true, true});
            return;
        }
}

// Relies on FindFaults having run for this record. The findings cover the whole series so far,
// hence the match by record index.
bool Drawable(const SheetExamination& exam, const std::vector<RecordFinding>& findings) {
    return std::none_of(findings.begin(), findings.end(), [&](const RecordFinding& finding) {
        return finding.record == exam.record && !finding.drawn;
    });
}

SheetProfile ProfileOf(const SheetExamination& exam) {
    SheetProfile profile;
    profile.record = exam.record;
    profile.date = ShownDate(exam.data.date.View());
    profile.sex = exam.data.sex;
    profile.age = exam.data.age;
    profile.main = MainProfile(exam.data.counts);
    profile.comparative = ComparativeProfile(exam.data.counts);
    profile.secondPlan = SecondPlanCounts(exam.data.counts);
    return profile;
}

} // namespace

std::string ShownDate(std::string_view stored) {
    StoredDate date;
    if (!ParseStoredDate(stored, date))
        return std::string(stored);
    char shown[16];
    // Century and year are printed as two pairs of digits: 95/03/07 becomes 07.03.1995.
    std::snprintf(shown, sizeof shown, "%02d.%02d.%02d%02d", date.day, date.month,
                  StoredYearCentury(date.year), date.year);
    return shown;
}

SheetContent ComputeSheetContent(const std::vector<SheetExamination>& series) {
    SheetContent content;
    FormulaCounters counters;
    // Points into series, which must stay unchanged while these are in use.
    std::vector<const SheetExamination*> drawn;
    for (const SheetExamination& exam : series) {
        // Counted before the faults are looked for, so the formula includes records that are not
        // drawn.
        CountExamination(counters, exam.data.counts);
        FindFaults(exam, content.findings);
        if (Drawable(exam, content.findings))
            drawn.push_back(&exam);
    }
    content.formula = FormulaLines(counters, int(series.size()));
    // Stable, so equal dates and undated records keep their file order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto* a, const auto* b) {
        return DateKey(a->data.date.View()) < DateKey(b->data.date.View());
    });
    for (const SheetExamination* exam : drawn) {
        SheetProfile profile = ProfileOf(*exam);
        profile.number = int(content.profiles.size()) + 1;
        if (!content.profiles.empty()) {
            const SheetProfile& before = content.profiles.back();
            // Comparing neighbours is enough: if any two profiles differ, some adjacent pair does.
            if (profile.sex != before.sex || profile.age != before.age)
                content.ownFacts = true;
            // Age 13 then 14 sets only ownFacts; 14 then 13 sets namesakes too.
            if (profile.sex != content.profiles.front().sex || profile.age < before.age)
                content.namesakes = true;
        }
        content.profiles.push_back(std::move(profile));
    }
    // With nothing drawn, the last record in file order stands in, so series must not be empty.
    const BaseRecord& latest = drawn.empty() ? series.back().data : drawn.back()->data;
    // A damaged length byte takes the zeros behind the letters as well.
    const std::string_view surname = latest.surname.View();
    content.surname = std::string(surname.substr(0, surname.find('\0')));
    content.sex = latest.sex;
    content.age = latest.age;
    std::vector<SeriesRecord> records;
    records.reserve(series.size());
    for (const SheetExamination& exam : series)
        records.push_back(
            {exam.record, exam.data.date.View(), exam.data.sex, exam.data.age, exam.data.counts});
    content.analysis = AnalyseSeries(records);
    return content;
}

void AddCutShortFinding(SheetContent& content, int record) {
    content.findings.push_back({record, RecordFault::CutShort});
}
