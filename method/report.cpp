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
constexpr std::string_view LineEnd = "\r\n";

// Keeps the codes of the chart as the last one's.
void WriteChart(ReportModel& model, ReportOutcome& outcome, const Profile& profile,
                bool secondPlan) {
    model.charts.push_back({profile, ProfileCodesOf(profile), secondPlan});
    model.items.push_back({ReportItemKind::Chart, int(model.charts.size() - 1), {}});
    outcome.profileCodes = model.charts.back().codes;
    outcome.charted = true;
}

void WriteLine(ReportModel& model, ReportItemKind kind, std::string_view line) {
    model.items.push_back({kind, 0, {std::string(line)}});
}

// The lines a text base's reader appended to text (each ended by CR LF) as a section; false
// when there were none.
bool WriteSection(ReportModel& model, std::string_view text) {
    if (text.empty())
        return false;
    ReportItem section{ReportItemKind::Section, 0, {}};
    for (std::size_t end; !text.empty(); text.remove_prefix(end + LineEnd.size())) {
        end = text.find(LineEnd);
        section.lines.emplace_back(text.substr(0, end));
    }
    model.items.push_back(std::move(section));
    return true;
}

// "   В БАЗЕ tav1.txt НЕТ ТЕКСТА ДЛЯ h+." in place of a text the base lacks; the first such
// line is kept for the screen.
void WriteNoText(ReportModel& model, ReportOutcome& outcome, std::string_view baseName,
                 std::string_view what) {
    std::string line(NoTextStart);
    line.append(baseName).append(NoTextMiddle).append(what);
    WriteLine(model, ReportItemKind::Note, line);
    if (outcome.missingText.empty())
        outcome.missingText = line.substr(line.find_first_not_of(' '));
}

// An ambivalent reaction (4 and 2) read by the side with four choices says so: the key
// alone would not tell the reader that the profile shows "+-!".
void WriteSideNote(ReportModel& model, const Profile& profile, std::string_view key) {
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
        WriteLine(model, ReportItemKind::Note, line);
        return;
    }
}

// The sections of key in the profession base, full or in short; false when it has none.
bool WriteKeyedSections(TextReader& base, ReportModel& model, std::string_view key, bool full) {
    std::string lines;
    PrintKeyedSections(base, lines, key, full);
    return WriteSection(model, lines);
}

// The texts of the strongest reactions: the first in full, up to three more in short. A
// key the base has no text for is named instead, so an edited base that lost a section
// does not pass unnoticed.
void WriteKeyedTexts(TextReader& base, ReportModel& model, const Profile& profile,
                     ReportOutcome& outcome) {
    int written = 0;
    for (const std::string& key : KeyCandidates(profile)) {
        if (written == 1)
            WriteLine(model, ReportItemKind::Heading, FurtherTextsHeading);
        WriteSideNote(model, profile, key);
        if (!WriteKeyedSections(base, model, key, written == 0))
            WriteNoText(model, outcome, ProfessionBaseName, key);
        if (++written >= KeyedTextLimit)
            return;
    }
}

void WriteProfessionTexts(TextReader& base, const ReportInput& input, ReportModel& model,
                          ReportOutcome& outcome) {
    Profile current = MainProfile(input.counts);
    bool zeroTextWritten = false;
    for (;;) {
        if (input.secondPlan || zeroTextWritten) {
            WriteLine(model, ReportItemKind::Heading, SecondPlanHeading);
            current = SecondPlanCounts(input.counts);
            WriteChart(model, outcome, current, true);
        }
        if (CountStrongReactions(current) > 0 || zeroTextWritten)
            break;
        // No pronounced reaction: the "00." text, then the second plan is read instead.
        if (!WriteKeyedSections(base, model, ZeroProfileKey, true))
            WriteNoText(model, outcome, ProfessionBaseName, ZeroProfileKey);
        zeroTextWritten = true;
    }
    if ((input.secondPlan || zeroTextWritten) && !KeyCandidates(current).empty())
        WriteLine(model, ReportItemKind::Note, SecondPlanTextsNote);
    WriteKeyedTexts(base, model, current, outcome);
}

// The psychoanalysis texts; a profile that matches no section at all is named instead.
void WriteMatchingTexts(TextReader& base, ReportModel& model, ReportOutcome& outcome) {
    std::string lines;
    PrintMatchingSections(base, lines, outcome.profileCodes, true);
    if (WriteSection(model, lines))
        return;
    std::string codes;
    for (const std::string& code : outcome.profileCodes)
        codes.append(code);
    WriteNoText(model, outcome, PsychoanalysisBaseName, std::string(NoTextForProfile) + codes);
}

// Everything after the header: the charts and the texts of the chosen method.
void WriteInterpretation(TextReader& base, const ReportInput& input, ReportModel& model,
                         ReportOutcome& outcome) {
    model.interpreted = true;
    WriteChart(model, outcome, MainProfile(input.counts), false);
    if (input.professionMode)
        WriteProfessionTexts(base, input, model, outcome);
    else
        WriteMatchingTexts(base, model, outcome);
}

void AppendHeaderText(std::string& text, const BaseRecord& subject) {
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

} // namespace

const char* ReportBaseName(bool professionMode) {
    return professionMode ? ProfessionBaseName : PsychoanalysisBaseName;
}

ReportOutcome MakeReportModel(const ReportInput& input, ReportModel& model) {
    ReportOutcome outcome;
    model = ReportModel{};
    model.subject = input.subject;
    model.professionMode = input.professionMode;
    TextReader base;
    if (IoResult opened = OpenTextFile(base, ReportBaseName(input.professionMode));
        opened != IoOk) {
        outcome.failure = ReportFailure::TextBaseOpen;
        outcome.code = opened;
        return outcome;
    }
    if (input.secondPlan)
        outcome.wrongTotals = FactorsWithWrongTotals(input.counts);
    const bool totalsWrong =
        std::ranges::find(outcome.wrongTotals, true) != outcome.wrongTotals.end();
    if (!totalsWrong)
        WriteInterpretation(base, input, model, outcome);
    CloseTextFile(base);
    if (base.error != IoOk) {
        outcome.failure = ReportFailure::TextBaseRead;
        outcome.code = base.error;
    }
    return outcome;
}

std::string ReportText(const ReportModel& model) {
    std::string text;
    AppendHeaderText(text, model.subject);
    if (!model.interpreted)
        return text;
    // The interpretation stands apart from the header by an empty line.
    AppendReportLine(text);
    for (const ReportItem& item : model.items) {
        if (item.kind == ReportItemKind::Chart) {
            text.append(ProfileChartText(model.charts[std::size_t(item.chart)].profile));
            continue;
        }
        for (const std::string& line : item.lines)
            AppendReportLine(text, line);
    }
    return text;
}

ReportOutcome WriteReport(const ReportInput& input, std::string& text) {
    ReportModel model;
    ReportOutcome outcome = MakeReportModel(input, model);
    if (outcome.failure != ReportFailure::TextBaseOpen)
        text.append(ReportText(model));
    return outcome;
}
