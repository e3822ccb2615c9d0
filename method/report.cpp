// The report writer: header, main chart, second plan and the texts of either method.
#include "method/report.h"

#include <algorithm>
#include <string>

#include "formats/text_reader.h"
#include "method/key_selection.h"
#include "method/profile.h"
#include "method/sign_table.h"
#include "method/text_base.h"
#include "method/texts.h"

namespace {

constexpr std::string_view ZeroProfileKey = "00.";

// Keeps the codes of the chart as the last one's.
void WriteChart(std::string& text, ReportOutcome& outcome, const Profile& profile) {
    outcome.profileCodes = WriteProfileChart(text, profile);
    outcome.charted = true;
}

void WriteReportHeader(std::string& text, const BaseRecord& subject) {
    AppendReportLine(text, ReportTitle);
    AppendReportLine(text);
    std::string line;
    line.append(DateLabel).append(subject.date.View());
    line.append(SurnameLabel).append(subject.surname.View());
    line.append(SexLabel).append(1, char(subject.sex));
    line.append(AgeLabel).append(std::to_string(subject.age));
    AppendReportLine(text, line);
    AppendReportLine(text, InfoLabel);
    AppendReportLine(text, subject.info.View());
}

// "   В БАЗЕ tav1.txt НЕТ ТЕКСТА ДЛЯ h+." in place of a text the base lacks; the first such
// line is kept for the screen.
void WriteNoText(std::string& text, ReportOutcome& outcome, std::string_view baseName,
                 std::string_view what, std::string_view middle = NoTextMiddle) {
    std::string line(NoTextStart);
    line.append(baseName).append(middle).append(what);
    AppendReportLine(text, line);
    if (outcome.missingText.empty())
        outcome.missingText = line.substr(line.find_first_not_of(' '));
}

// An ambivalent reaction (4 and 2) read by the side with four choices says so: the key
// alone would not tell the reader that the profile shows "+-!".
void WriteSideNote(std::string& text, const Profile& profile, std::string_view key) {
    const std::string_view name = key.substr(0, key.size() - 2);
    for (int f = 0; f < FactorCount; ++f) {
        if (FactorNames[std::size_t(f)] != name)
            continue;
        std::string code =
            MakeProfileCode(f, profile[std::size_t(2 * f)], profile[std::size_t(2 * f + 1)]);
        if (code.find("+-") == std::string::npos)
            return;
        if (code.ends_with('.'))
            code.pop_back();
        std::string line(SideNoteStart);
        line.append(code).append(SideNoteMiddle).append(key.substr(key.size() - 2, 1)).append(".");
        AppendReportLine(text, line);
        return;
    }
}

// Why a key wrote nothing in the short form: its sections have no "&" line, or no text at all.
std::string_view MissingTextWords(TextReader& base, std::string_view key) {
    std::string full;
    PrintKeyedSections(base, full, key, true);
    return full.empty() ? NoTextMiddle : NoShortTextMiddle;
}

// The texts of the strongest reactions: the first in full, up to three more in short. A
// key the base has no text for is named instead, so an edited base that lost a section
// does not pass unnoticed.
void WriteKeyedTexts(TextReader& base, std::string& text, const Profile& profile,
                     ReportOutcome& outcome) {
    int written = 0;
    for (const std::string& key : KeyCandidates(profile)) {
        if (written == 1)
            AppendReportLine(text, FurtherTextsHeading);
        WriteSideNote(text, profile, key);
        const std::size_t before = text.size();
        PrintKeyedSections(base, text, key, written == 0);
        if (text.size() == before)
            WriteNoText(text, outcome, ProfessionBaseName, key, MissingTextWords(base, key));
        if (++written >= KeyedTextLimit)
            return;
    }
}

void WriteProfessionTexts(TextReader& base, const ReportInput& input, std::string& text,
                          ReportOutcome& outcome) {
    Profile current = MainProfile(input.counts);
    bool zeroTextWritten = false;
    for (;;) {
        if (input.secondPlan || zeroTextWritten) {
            AppendReportLine(text, SecondPlanHeading);
            current = SecondPlanCounts(input.counts);
            WriteChart(text, outcome, current);
        }
        if (CountStrongReactions(current) > 0 || zeroTextWritten)
            break;
        // No pronounced reaction: the "00." text, then the second plan is read instead.
        const std::size_t before = text.size();
        PrintKeyedSections(base, text, ZeroProfileKey, true);
        if (text.size() == before)
            WriteNoText(text, outcome, ProfessionBaseName, ZeroProfileKey);
        zeroTextWritten = true;
    }
    if ((input.secondPlan || zeroTextWritten) && !KeyCandidates(current).empty())
        AppendReportLine(text, SecondPlanTextsNote);
    WriteKeyedTexts(base, text, current, outcome);
}

// The psychoanalysis texts; a profile that matches no section at all is named instead.
void WriteMatchingTexts(TextReader& base, std::string& text, ReportOutcome& outcome) {
    const std::size_t before = text.size();
    PrintMatchingSections(base, text, outcome.profileCodes, true);
    if (text.size() != before)
        return;
    std::string codes;
    for (const std::string& code : outcome.profileCodes)
        codes.append(code);
    WriteNoText(text, outcome, PsychoanalysisBaseName, std::string(NoTextForProfile) + codes);
}

// Everything after the header: the charts and the texts of the chosen method.
void WriteInterpretation(TextReader& base, const ReportInput& input, std::string& text,
                         ReportOutcome& outcome) {
    AppendReportLine(text);
    WriteChart(text, outcome, MainProfile(input.counts));
    if (input.professionMode)
        WriteProfessionTexts(base, input, text, outcome);
    else
        WriteMatchingTexts(base, text, outcome);
}

} // namespace

const char* ReportBaseName(bool professionMode) {
    return professionMode ? ProfessionBaseName : PsychoanalysisBaseName;
}

ReportOutcome WriteReport(const ReportInput& input, std::string& text) {
    ReportOutcome outcome;
    TextReader base;
    if (IoResult opened = OpenTextFile(base, ReportBaseName(input.professionMode));
        opened != IoOk) {
        outcome.failure = ReportFailure::TextBaseOpen;
        outcome.code = opened;
        return outcome;
    }
    WriteReportHeader(text, input.subject);
    if (input.secondPlan)
        outcome.wrongTotals = FactorsWithWrongTotals(input.counts);
    const bool totalsWrong =
        std::ranges::find(outcome.wrongTotals, true) != outcome.wrongTotals.end();
    if (!totalsWrong)
        WriteInterpretation(base, input, text, outcome);
    CloseTextFile(base);
    if (base.error != IoOk) {
        outcome.failure = ReportFailure::TextBaseRead;
        outcome.code = base.error;
    }
    return outcome;
}
