// The series analysis in words and columns: what tavtool prints and the shell's file holds.
#include "method/series_analysis_text.h"

#include <algorithm>

#include "common/cp866.h"

// Turns a finished series analysis into lines of Russian text in UTF-8, one string a line.
// SeriesAnalysisLines drives it: the Put helpers append their sections to one shared vector in
// reading order, and the smaller text functions supply the words for a class, a reason, a warning
// or a quotient. Figures are taken from the analysis as they stand, so FinishSeriesAnalysis must
// have run before, or the tables would show default zeros. Columns line up because padding counts
// characters, not bytes, and the header, row and footer widths agree with each other.
const std::string_view TensionLegend =
    "  TspG: сколько профилей дали по фактору 0 или +- (от 0 до числа профилей)";
const std::string_view QuotientLegend =
    "  обычно 1.5-2.5; ниже 1 сдерживание, выше 5 разрядка; не читать в отрыве";
const std::string_view SymptomLegend =
    "  доля реакций 0 и +- среди всех реакций серии; предварительно 20-30 %";
const std::string_view LatencyLegend =
    "  разность TspG факторов вектора; назван фактор с меньшим TspG";
const std::string_view SumsLegend = "  все реакции 0 и все реакции +- серии, по всем факторам";
const std::string_view DriveClassLegend =
    "  вектор наибольшей латентной степени; 5-10 опасный, иначе вентильный класс";
const std::string_view RankedLegend =
    "  деление формулы влечений на строки оставлено исследователю";

namespace {

// The viewer's window is 78 characters wide, and a line that fills it takes two rows there.
constexpr std::size_t Width = 77;

// Counts the bytes that do not continue a character (continuation bytes are 10xxxxxx), so "фон" is
// 3 although it takes 6 bytes. Padding by size() would shift every column after a Cyrillic word.
std::size_t Utf8Chars(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(),
                                     [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// text, then spaces up to width characters.
std::string Left(std::string_view text, std::size_t width) {
    std::string out(text);
    // Text already at or over the width is returned whole, not cut, so an overlong cell pushes the
    // rest of its row to the right.
    for (std::size_t n = Utf8Chars(text); n < width; ++n)
        out += ' ';
    return out;
}

// The mirror of Left: the spaces go first, and text that is too long is again kept whole.
std::string Right(std::string_view text, std::size_t width) {
    std::string out;
    for (std::size_t n = Utf8Chars(text); n < width; ++n)
        out += ' ';
    return out += text;
}

// The temporary string lasts until the other Right has returned its own copy, so the view into it
// stays valid.
std::string Right(long number, std::size_t width) {
    return Right(std::to_string(number), width);
}

// The record's index as the browser counts, from 1.
std::string Shown(int record) {
    return std::to_string(record + 1);
}

// Step 1 lists single records; step 2 reads the list as pairs, the way FindNamesakes fills it for
// AgeBackward. Indices 4, 5, 7, 8 with step 2 give "5 и 6, 8 и 9". The list must hold whole pairs
// then, since records[i + 1] is read unchecked.
std::string RecordList(const std::vector<int>& records, std::size_t from, std::size_t step) {
    std::string text;
    for (std::size_t i = from; i < records.size(); i += step) {
        if (!text.empty())
            text += ", ";
        text += Shown(records[i]);
        if (step == 2)
            text += " и " + Shown(records[i + 1]);
    }
    return text;
}

// "портрет", "портрета" or "портретов", as the number before it asks.
std::string_view PortraitsWord(int n) {
    // The last two digits decide, since 11 to 14 break the rule of the last digit: 1 and 21 take
    // "портрет", 2 and 22 "портрета", but 11 and 12 "портретов". The sign is dropped first, as a
    // negative remainder would match neither test.
    const int last = (n < 0 ? -n : n) % 100;
    if (last % 10 == 1 && last != 11)
        return "портрет";
    if (last % 10 >= 2 && last % 10 <= 4 && (last < 12 || last > 14))
        return "портрета";
    return "портретов";
}

// Long lines broken at spaces, the rest indented by two.
void PutWrapped(std::vector<std::string>& lines, const std::string& text) {
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        // Searching from start + 1 steps over the space that start rests on, so each word after
        // the first carries its leading space and the loop always moves forward.
        std::size_t end = text.find(' ', start + 1);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // A line of 70 characters and a word of 8 with its space make 78, one over, so the word
        // starts a new line. The test for an empty line keeps an overlong first word from leaving
        // a blank line before it; words themselves are not split.
        if (!line.empty() && Utf8Chars(line) + Utf8Chars(word) > Width) {
            lines.push_back(line);
            line = "  " + word.substr(word.starts_with(' ') ? 1 : 0);
        } else {
            line += word;
        }
        start = end;
    }
    // The last line is still pending here; an empty text gives one empty line.
    lines.push_back(line);
}

// Columns of the tension table: number, date, record, then the factors.
constexpr std::size_t LeadWidth = 23;
// The longest entries, such as "+!!!" and "совп", take 4 characters, which leaves one space
// between cells.
constexpr std::size_t CellWidth = 5;

std::string FactorHeader(std::size_t lead) {
    std::string line(lead, ' ');
    for (std::string_view name : FactorNames)
        line += Left(name, CellWidth);
    return line;
}

// A full row is 23 for the lead, 8 factors of 5 and 14 for the day's sums: 77 characters, exactly
// Width. Widening any column would make the rows wrap in the viewer.
void PutTensionTable(std::vector<std::string>& lines, const SeriesAnalysis& analysis) {
    lines.push_back("Таблица напряжений (передний план)");
    lines.push_back(Left(" №  дата      запись", LeadWidth) + FactorHeader(0) + "   0  +- сумма");
    for (const AnalysedExamination& exam : analysis.examinations) {
        // These pieces must add up to LeadWidth: 3 + 2 + 8 + 2 + 6 + 2 = 23.
        std::string line = Right(exam.number, 3) + "  " + Left(Cp866ToUtf8(exam.Date()), 8) + "  " +
                           Right(Shown(exam.record), 6) + "  ";
        for (int f = 0; f < FactorCount; ++f)
            line += Left(exam.ForegroundSign(f), CellWidth);
        line += Right(exam.Zeros(), 4) + Right(exam.Ambivalent(), 4) + Right(exam.Tension(), 6);
        lines.push_back(line);
    }
    // The counts are a reference into the analysis, and column says which of the three right-hand
    // columns takes the row's total.
    struct Footer {
        std::string_view label;
        const std::array<int, FactorCount>& counts;
        int column;
    };
    const Footer footers[] = {{"нулевых (0)", analysis.factorZeros, 0},
                              {"амбивалентных (+-)", analysis.factorAmbivalent, 1},
                              {"TspG", analysis.factorTension, 2}};
    const int sums[] = {analysis.sumZeros, analysis.sumAmbivalent,
                        analysis.sumZeros + analysis.sumAmbivalent};
    for (const Footer& footer : footers) {
        std::string line = Left(footer.label, LeadWidth);
        for (int count : footer.counts)
            line += Left(std::to_string(count), CellWidth);
        // The same widths as the day's sums in the rows above; change them together, along with
        // the header's text.
        const std::size_t widths[] = {4, 4, 6};
        for (int column = 0; column < 3; ++column)
            line += column == footer.column ? Right(sums[column], widths[column])
                                            : std::string(widths[column], ' ');
        // The columns after the row's own total are blank, ten spaces in the first footer, and are
        // trimmed off.
        while (line.ends_with(' '))
            line.pop_back();
        lines.push_back(line);
    }
    lines.push_back(std::string(TensionLegend));
}

void PutLatency(std::vector<std::string>& lines, const SeriesAnalysis& analysis) {
    // The caller has already returned on an empty series, so a latency that is not given means
    // exactly one profile, as the message says.
    if (!analysis.latencyGiven) {
        lines.push_back("Латентные степени и класс влечений по одному профилю не определяются.");
        return;
    }
    lines.push_back("Латентные степени:");
    for (const LatencyDegree& latency : analysis.latency) {
        // Rows stay in vector order here, while the proportion below is sorted by degree.
        const int a = 2 * latency.vector, b = a + 1;
        // With h at 2 and s at 1 the row reads S, h 2, s 1, Ss/1: the degree is the difference and
        // the label names the lower factor. Equal factors give the vector alone, as S/0.
        lines.push_back(
            "  " + Left(VectorNames[latency.vector], 5) +
            Left(std::string(FactorNames[a]) + " " + std::to_string(analysis.factorTension[a]), 6) +
            Left(std::string(FactorNames[b]) + " " + std::to_string(analysis.factorTension[b]), 8) +
            LatencyLabel(latency) + "/" + std::to_string(latency.degree));
    }
    lines.push_back(std::string(LatencyLegend));
    lines.push_back("Латентная пропорция: " + LatencyProportionText(analysis));
}

// Several classes mean a tie, joined as in "0/+-".
std::string ClassesText(const std::vector<ReactionClass>& classes) {
    std::string text;
    for (ReactionClass reaction : classes) {
        if (!text.empty())
            text += '/';
        text += ClassName(reaction);
    }
    return text;
}

void PutSignFrequencies(std::vector<std::string>& lines, const SeriesAnalysis& analysis) {
    lines.push_back("Частоты знаков (передний план)");
    std::string header = "фактор";
    for (std::string_view sign : CountedSigns)
        header += Right(sign, CellWidth);
    lines.push_back(header + "   чаще всего");
    // Each profile adds one sign per factor, so a row's counts sum to the number of profiles. The
    // last column goes by class, with the "!" marks pooled: two "+" and two "+!" outweigh three
    // "-".
    for (int f = 0; f < FactorCount; ++f) {
        std::string line = Left(FactorNames[f], 6);
        for (int count : analysis.signCounts[f])
            line += Right(count, CellWidth);
        lines.push_back(line + "   " + ClassesText(MostFrequentClasses(analysis, f)));
    }
}

void PutBackground(std::vector<std::string>& lines, const SeriesAnalysis& analysis,
                   const AnalysisGlyphs& glyphs) {
    lines.push_back("Второй план (свои выборы сравнительного тура) и передний план");
    constexpr std::size_t Lead = 18;
    lines.push_back(Left(" №  запись", Lead) + FactorHeader(0));
    for (const AnalysedExamination& exam : analysis.examinations) {
        // The lead is 3 + 2 + 6 + 2 + 5 = 18; the two lines below replace the first 13 by spaces
        // so that their cells stand under the same factors.
        std::string signs =
            Right(exam.number, 3) + "  " + Right(Shown(exam.record), 6) + "  " + Left("фон", 5);
        std::string complement = std::string(13, ' ') + Left("ТДП", 5);
        std::string agreement = std::string(13, ' ') + Left("согл", 5);
        for (int f = 0; f < FactorCount; ++f) {
            // BackgroundSign is empty for a forced null, so the glyph is put in its place. The
            // complement comes from the foreground and is filled in even there.
            signs += Left(exam.Forced(f) ? glyphs.forcedNull : exam.BackgroundSign(f), CellWidth);
            complement += Left(ClassName(exam.Complement(f)), CellWidth);
            agreement += Left(ConcordanceName(exam.ConcordanceOf(f)), CellWidth);
        }
        for (std::string* line : {&signs, &complement, &agreement}) {
            while (line->ends_with(' '))
                line->pop_back();
            lines.push_back(*line);
        }
    }
    for (const std::string& legend : ConcordanceLegend(glyphs))
        lines.push_back(legend);
}

} // namespace

// Minus leaves the switch and is returned at the end, so every path gives a value.
std::string_view ClassName(ReactionClass reaction) {
    switch (reaction) {
    case ReactionClass::Zero:
        return "0";
    case ReactionClass::Ambivalent:
        return "+-";
    case ReactionClass::Plus:
        return "+";
    case ReactionClass::Minus:
        break;
    }
    return "-";
}

// Names of at most 4 characters, to fit a cell of the background table.
std::string_view ConcordanceName(Concordance concordance) {
    switch (concordance) {
    case Concordance::Foreground:
        return "совп";
    case Concordance::Complement:
        return "доп";
    case Concordance::New:
        return "нов";
    case Concordance::Forced:
        break;
    }
    return "вын";
}

std::vector<std::string> ConcordanceLegend(const AnalysisGlyphs& glyphs) {
    return {"  ТДП: теоретический дополнительный профиль (+ и - меняются, +- и 0 тоже)",
            "  совп: как передний план; доп: как ТДП; нов: новая направленность",
            "  " + std::string(glyphs.forcedNull) +
                ", вын: вынужденный нуль (5 или 6 портретов ушли в передний план)"};
}

std::string LeftOutText(const LeftOutRecord& left) {
    // FaultOf sets factor 0 for the date and sex reasons, so this lookup stays in range although
    // those texts do not use it.
    const std::string factor(FactorNames[left.factor]);
    switch (left.reason) {
    case LeftOutReason::CountOutside:
        return "число выборов " + std::to_string(left.value) + " вне пределов от 0 до 6 (фактор " +
               factor + ")";
    case LeftOutReason::TotalNotSix:
        return "по фактору " + factor + " за оба тура выбрано " + std::to_string(left.value) + " " +
               std::string(PortraitsWord(left.value)) + ", а не 6";
    case LeftOutReason::DateUnreadable:
        return "дата не читается";
    case LeftOutReason::SexUnknown:
        break;
    }
    return "пол не указан";
}

// MixedSex lists single records, with the noun chosen by their number; AgeBackward lists pairs, an
// earlier and a later record for each step down.
std::string WarningText(const SeriesWarning& warning) {
    if (warning.kind == SeriesWarningKind::MixedSex)
        return (warning.records.size() == 1 ? "запись " : "записи ") +
               RecordList(warning.records, 0, 1) +
               " другого пола, чем остальные: проверьте, что это один человек";
    return "возраст уменьшается с датой (записи " + RecordList(warning.records, 0, 2) +
           "): проверьте, что это один человек";
}

// The number exists only when some reaction was ambivalent: 12 zeros to 5 ambivalent gives 240
// hundredths, "2.40". Zeros alone give the infinity glyph, and neither kind gives the none glyph.
std::string QuotientText(const SeriesAnalysis& analysis, const AnalysisGlyphs& glyphs) {
    switch (analysis.quotient) {
    case QuotientKind::Number:
        return QuotientNumberText(analysis);
    case QuotientKind::Infinite:
        return std::string(glyphs.infinity);
    case QuotientKind::Undefined:
        break;
    }
    return std::string(glyphs.none);
}

std::string DriveClassText(const SeriesAnalysis& analysis) {
    const DriveClass& drive = analysis.driveClass;
    if (!drive.given)
        return "Класс не дан: класс влечений определяется по серии из десяти профилей, здесь " +
               std::to_string(analysis.examinations.size());
    std::string classes;
    // Every vector here shares the largest degree, so more than one is a tie; when all degrees are
    // 0, all four are named.
    for (int v : drive.vectors) {
        if (!classes.empty())
            classes += ", ";
        classes +=
            LatencyLabel(analysis.latency[v]) + "/" + std::to_string(analysis.latency[v].degree);
    }
    // Degrees 4, 2, 2, 1 spread by 3 and give the three-vent class; 4, 3, 2, 2 spread by 2 and
    // give the four-vent one. A largest degree of 5 or more is decided first, whatever the spread,
    // and ten profiles cap it at 10.
    switch (drive.kind) {
    case DriveClassKind::Danger:
        return "Класс влечений: " + classes + ", опасный класс (латентная степень 5-10)";
    case DriveClassKind::Triventil:
        return "Класс влечений: три-вентильный (все степени ниже 5, наибольшая " + classes + ")";
    case DriveClassKind::Quadriventil:
        break;
    }
    return "Класс влечений: квадри-вентильный (все степени ниже 5, наибольшая " + classes + ")";
}

std::vector<std::string> SeriesAnalysisLines(const SeriesAnalysis& analysis,
                                             const AnalysisTextOptions& options) {
    std::vector<std::string> lines;
    lines.push_back("Анализ серии: " + Cp866ToUtf8(options.surname));
    std::string count =
        "Профилей в анализе: " + std::to_string(analysis.examinations.size()) + ", по порядку дат";
    if (options.last > 0)
        count += " (последние " + std::to_string(options.last) + ")";
    lines.push_back(count);
    // Left-out records are listed before the empty check, so a series with nothing usable still
    // tells why.
    for (const LeftOutRecord& left : analysis.leftOut)
        PutWrapped(lines, "Не учтена запись " + Shown(left.record) + ": " + LeftOutText(left));
    for (const SeriesWarning& warning : analysis.warnings)
        PutWrapped(lines, "Внимание: " + WarningText(warning));
    // FinishSeriesAnalysis stops before the figures when no examination is left, so the sections
    // below would have only defaults to show.
    if (analysis.examinations.empty()) {
        lines.push_back("Не осталось ни одного пригодного исследования: анализ невозможен.");
        return lines;
    }
    lines.emplace_back();
    PutTensionTable(lines, analysis);
    lines.emplace_back();
    lines.push_back("Нулевых реакций всего: " + std::to_string(analysis.sumZeros) +
                    "; амбивалентных всего: " + std::to_string(analysis.sumAmbivalent));
    lines.push_back("Коэффициент напряжения TspQu (0 / +-): " +
                    QuotientText(analysis, options.glyphs));
    lines.push_back(std::string(QuotientLegend));
    lines.push_back("Симптоматические реакции %Sy-Re: " + SymptomPercentText(analysis) + " %");
    lines.push_back(std::string(SymptomLegend));
    PutLatency(lines, analysis);
    // For a single profile PutLatency has already said that the class cannot be given. For other
    // lengths than ten DriveClassText explains the absence itself, and the legend is left off.
    if (analysis.latencyGiven) {
        PutWrapped(lines, DriveClassText(analysis));
        if (analysis.driveClass.given)
            lines.push_back(std::string(DriveClassLegend));
    }
    lines.push_back("Ранжированный ряд: " + RankedSeriesText(analysis));
    lines.push_back(std::string(RankedLegend));
    lines.emplace_back();
    PutSignFrequencies(lines, analysis);
    lines.emplace_back();
    PutBackground(lines, analysis, options.glyphs);
    return lines;
}
