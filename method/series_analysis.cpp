// The series measures of the method, over the foreground (main round) of each examination.
#include "method/series_analysis.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/record_rules.h"
#include "method/sign_table.h"

namespace {

constexpr uint8_t ZeroKind = SignKinds - 1;

// Each cell of the system's sign table as an index into CountedSigns; the cells without a sign
// are never looked up, since a record is checked first.
constexpr auto SignKindTable = [] {
    std::array<std::array<uint8_t, SignLevels>, SignLevels> kinds = {};
    for (int liked = 0; liked < SignLevels; ++liked)
        for (int disliked = 0; disliked < SignLevels; ++disliked) {
            kinds[liked][disliked] = ZeroKind;
            for (int kind = 0; kind < SignKinds; ++kind)
                if (CountedSigns[kind] == SignTable[liked][disliked])
                    kinds[liked][disliked] = uint8_t(kind);
        }
    return kinds;
}();

constexpr Concordance ConcordanceOfClasses(ReactionClass foreground, ReactionClass background) {
    if (background == foreground)
        return Concordance::Foreground;
    if (background == ComplementOf(foreground))
        return Concordance::Complement;
    return Concordance::New;
}

// One factor's four counts as one index, three bits each (a count of 7 has a cell too, so that
// a record's counts need one range check before the lookups), and what the cell gives: the
// foreground's and the background's sign kinds, whether the four add up to the factor's
// portraits, and the foreground's class as a zero or an ambivalent, in bytes of their own so
// that the day's tension is one add a factor.
constexpr int CountBits = 3;
constexpr int FactorCells = 1 << (4 * CountBits);
constexpr uint32_t SoundTotal = 0x100, ZeroOne = 1u << 16, AmbivalentOne = 1u << 24;

constexpr int FactorCell(const ChoiceCounts& counts, int f) {
    return counts[LikedIndex(f)] << (3 * CountBits) | counts[DislikedIndex(f)] << (2 * CountBits) |
           counts[ComparativeLikedIndex(f)] << CountBits | counts[ComparativeDislikedIndex(f)];
}

constexpr auto FactorTable = [] {
    std::array<uint32_t, FactorCells> cells = {};
    for (int liked = 0; liked < SignLevels; ++liked)
        for (int disliked = 0; disliked < SignLevels; ++disliked)
            for (int backLiked = 0; backLiked < SignLevels; ++backLiked)
                for (int backDisliked = 0; backDisliked < SignLevels; ++backDisliked) {
                    if (liked + disliked + backLiked + backDisliked != FactorPortraits)
                        continue;
                    const uint8_t front = SignKindTable[liked][disliked];
                    const uint8_t back = liked + disliked >= FactorPortraits - 1
                                             ? ForcedNullKind
                                             : SignKindTable[backLiked][backDisliked];
                    const int cell = liked << (3 * CountBits) | disliked << (2 * CountBits) |
                                     backLiked << CountBits | backDisliked;
                    const ReactionClass reaction = KindClasses[front];
                    cells[cell] = SoundTotal | front | uint32_t(back) << 4 |
                                  (reaction == ReactionClass::Zero ? ZeroOne : 0) |
                                  (reaction == ReactionClass::Ambivalent ? AmbivalentOne : 0);
                }
    return cells;
}();

using FactorEntries = std::array<uint32_t, FactorCount>;

// Why a record that failed the quick checks cannot be analysed (entries are not needed then).
std::optional<LeftOutRecord> CountFaultOf(const SeriesRecord& exam) {
    for (int i = 0; i < int(exam.counts.size()); ++i)
        if (!CountAcceptable(exam.counts[i]))
            return LeftOutRecord{exam.record, LeftOutReason::CountOutside, (i % 16) / 2,
                                 exam.counts[i]};
    for (int f = 0; f < FactorCount; ++f)
        if ((FactorTable[FactorCell(exam.counts, f)] & SoundTotal) == 0)
            return LeftOutRecord{exam.record, LeftOutReason::TotalNotSix, f,
                                 exam.counts[LikedIndex(f)] + exam.counts[DislikedIndex(f)] +
                                     exam.counts[ComparativeLikedIndex(f)] +
                                     exam.counts[ComparativeDislikedIndex(f)]};
    return std::nullopt;
}

// The first reason a record cannot be analysed, if any; otherwise its factors' entries and
// its date.
std::optional<LeftOutRecord> FaultOf(const SeriesRecord& exam, FactorEntries& entries,
                                     StoredDate& date) {
    // All counts at once first, then one lookup a factor: nearly every record is sound.
    uint16_t bits = 0;
    for (int16_t count : exam.counts)
        bits = uint16_t(bits | uint16_t(count));
    uint32_t sound = 0;
    if ((bits & ~((1u << CountBits) - 1)) == 0) {
        sound = SoundTotal;
        for (int f = 0; f < FactorCount; ++f) {
            entries[f] = FactorTable[FactorCell(exam.counts, f)];
            sound &= entries[f];
        }
    }
    if (sound == 0)
        return CountFaultOf(exam);
    if (!ParseDateForm(exam.date, date))
        return LeftOutRecord{exam.record, LeftOutReason::DateUnreadable, 0, 0};
    if (!SexAcceptable(exam.sex))
        return LeftOutRecord{exam.record, LeftOutReason::SexUnknown, 0, exam.sex};
    return std::nullopt;
}

// Year, month and day as one number, the stored year in its century.
int32_t DateKey(const StoredDate& date) {
    const int32_t year = StoredYearCentury(date.year) * 100 + date.year;
    return year * 10000 + date.month * 100 + date.day;
}

// The examination from its factors' entries; its signs counted into counts unless null.
void AnalyseExamination(AnalysedExamination& out, const SeriesRecord& exam,
                        const FactorEntries& entries, const StoredDate& date,
                        std::array<std::array<int, SignKinds>, FactorCount>* counts) {
    out.record = exam.record;
    out.dateKey = DateKey(date);
    out.sex = exam.sex;
    out.age = int16_t(exam.age);
    uint32_t tension = 0;
    for (int f = 0; f < FactorCount; ++f) {
        const uint8_t kind = uint8_t(entries[f] & 0x0F);
        out.foreground[f] = kind;
        out.background[f] = uint8_t((entries[f] >> 4) & 0x0F);
        tension += entries[f] >> 16;
        if (counts != nullptr)
            ++(*counts)[f][kind];
    }
    out.zeros = uint8_t(tension & 0xFF);
    out.ambivalent = uint8_t(tension >> 8);
}

void CountSigns(SeriesAnalysis& analysis, const AnalysedExamination& exam) {
    for (int f = 0; f < FactorCount; ++f)
        ++analysis.signCounts[f][exam.foreground[f]];
}

void SumFactors(SeriesAnalysis& analysis) {
    constexpr int Ambivalent = 8, LoadedAmbivalent = 9;
    for (int f = 0; f < FactorCount; ++f) {
        const auto& counts = analysis.signCounts[f];
        analysis.factorZeros[f] = counts[ZeroKind];
        analysis.factorAmbivalent[f] = counts[Ambivalent] + counts[LoadedAmbivalent];
        analysis.factorTension[f] = analysis.factorZeros[f] + analysis.factorAmbivalent[f];
        analysis.sumZeros += analysis.factorZeros[f];
        analysis.sumAmbivalent += analysis.factorAmbivalent[f];
    }
}

// Rounded half up in integers, so that a tie does not depend on a binary fraction.
long RoundedRatio(long numerator, long denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

void ComputeQuotients(SeriesAnalysis& analysis) {
    const long zeros = analysis.sumZeros, ambivalent = analysis.sumAmbivalent;
    if (ambivalent > 0) {
        analysis.quotient = QuotientKind::Number;
        analysis.quotientHundredths = RoundedRatio(100 * zeros, ambivalent);
    } else {
        analysis.quotient = zeros > 0 ? QuotientKind::Infinite : QuotientKind::Undefined;
    }
    const long n = long(analysis.examinations.size());
    analysis.symptomTenths = RoundedRatio((zeros + ambivalent) * 1000, FactorCount * n);
}

void ComputeLatency(SeriesAnalysis& analysis) {
    for (int v = 0; v < VectorCount; ++v) {
        const int a = analysis.factorTension[2 * v], b = analysis.factorTension[2 * v + 1];
        analysis.latency[v] = {v, a == b ? -1 : (a < b ? 2 * v : 2 * v + 1), a > b ? a - b : b - a};
        analysis.proportion[v] = v;
    }
    std::stable_sort(analysis.proportion.begin(), analysis.proportion.end(), [&](int x, int y) {
        return analysis.latency[x].degree > analysis.latency[y].degree;
    });
    analysis.latencyGiven = analysis.examinations.size() >= 2;
}

void ComputeDriveClass(SeriesAnalysis& analysis) {
    if (analysis.examinations.size() != DriveClassProfiles)
        return;
    DriveClass& drive = analysis.driveClass;
    drive.given = true;
    int largest = 0, smallest = analysis.latency[0].degree;
    for (const LatencyDegree& latency : analysis.latency) {
        largest = std::max(largest, latency.degree);
        smallest = std::min(smallest, latency.degree);
    }
    for (const LatencyDegree& latency : analysis.latency)
        if (latency.degree == largest)
            drive.vectors.push_back(latency.vector);
    constexpr int DangerDegree = 5;
    if (largest >= DangerDegree)
        drive.kind = DriveClassKind::Danger;
    else
        drive.kind =
            largest - smallest >= 3 ? DriveClassKind::Triventil : DriveClassKind::Quadriventil;
}

void RankFactors(SeriesAnalysis& analysis) {
    for (int f = 0; f < FactorCount; ++f)
        analysis.ranked[f] = f;
    std::stable_sort(analysis.ranked.begin(), analysis.ranked.end(), [&](int x, int y) {
        return analysis.factorTension[x] > analysis.factorTension[y];
    });
}

void FindNamesakes(SeriesAnalysis& analysis) {
    const std::vector<AnalysedExamination>& exams = analysis.examinations;
    // The records whose sex is not the one most of the series has (on a tie, the first's).
    std::array<int, 256> bySex = {};
    for (const AnalysedExamination& exam : exams)
        ++bySex[exam.sex];
    uint8_t usual = exams.front().sex;
    for (int sex = 0; sex < int(bySex.size()); ++sex)
        if (bySex[sex] > bySex[usual])
            usual = uint8_t(sex);
    SeriesWarning mixed{SeriesWarningKind::MixedSex, {}};
    SeriesWarning backward{SeriesWarningKind::AgeBackward, {}};
    for (std::size_t i = 0; i < exams.size(); ++i) {
        if (exams[i].sex != usual)
            mixed.records.push_back(exams[i].record);
        if (i > 0 && exams[i].age < exams[i - 1].age) {
            backward.records.push_back(exams[i - 1].record);
            backward.records.push_back(exams[i].record);
        }
    }
    for (SeriesWarning* warning : {&mixed, &backward})
        if (!warning->records.empty())
            analysis.warnings.push_back(std::move(*warning));
}

} // namespace

std::string AnalysedExamination::Date() const {
    const int year = dateKey / 10000 % 100, month = dateKey / 100 % 100, day = dateKey % 100;
    const char text[] = {char('0' + year / 10),  char('0' + year % 10),  '/',
                         char('0' + month / 10), char('0' + month % 10), '/',
                         char('0' + day / 10),   char('0' + day % 10)};
    return {text, sizeof text};
}

Concordance AnalysedExamination::ConcordanceOf(int f) const {
    return Forced(f) ? Concordance::Forced
                     : ConcordanceOfClasses(Class(f), KindClasses[background[f]]);
}

SeriesAnalysis BeginSeriesAnalysis(int last, std::size_t expected) {
    SeriesAnalysis analysis;
    analysis.last = last;
    analysis.examinations.reserve(expected);
    return analysis;
}

void AddToSeriesAnalysis(SeriesAnalysis& analysis, const SeriesRecord& exam) {
    StoredDate date;
    FactorEntries entries;
    if (std::optional<LeftOutRecord> fault = FaultOf(exam, entries, date)) {
        analysis.leftOut.push_back(*fault);
        return;
    }
    // The whole series counts: the signs are counted at once, in the same pass.
    AnalyseExamination(analysis.examinations.emplace_back(), exam, entries, date,
                       analysis.last <= 0 ? &analysis.signCounts : nullptr);
}

void FinishSeriesAnalysis(SeriesAnalysis& analysis) {
    std::vector<AnalysedExamination>& exams = analysis.examinations;
    // Date order, ties in file order; a file the shell appended to is in that order already.
    const auto earlier = [](const AnalysedExamination& a, const AnalysedExamination& b) {
        return a.dateKey != b.dateKey ? a.dateKey < b.dateKey : a.record < b.record;
    };
    if (!std::is_sorted(exams.begin(), exams.end(), earlier))
        std::sort(exams.begin(), exams.end(), earlier);
    if (analysis.last > 0) {
        if (std::size_t(analysis.last) < exams.size())
            exams.erase(exams.begin(), exams.end() - analysis.last);
        for (const AnalysedExamination& exam : exams)
            CountSigns(analysis, exam);
    }
    for (std::size_t i = 0; i < exams.size(); ++i)
        exams[i].number = int(i) + 1;
    if (exams.empty())
        return;
    SumFactors(analysis);
    ComputeQuotients(analysis);
    ComputeLatency(analysis);
    ComputeDriveClass(analysis);
    RankFactors(analysis);
    FindNamesakes(analysis);
}

SeriesAnalysis AnalyseSeries(std::span<const SeriesRecord> series, int last) {
    SeriesAnalysis analysis = BeginSeriesAnalysis(last, series.size());
    for (const SeriesRecord& exam : series)
        AddToSeriesAnalysis(analysis, exam);
    FinishSeriesAnalysis(analysis);
    return analysis;
}

std::string LatencyLabel(const LatencyDegree& latency) {
    std::string label(VectorNames[latency.vector]);
    if (latency.lowerFactor >= 0)
        label += FactorNames[latency.lowerFactor];
    return label;
}

std::string LatencyProportionText(const SeriesAnalysis& analysis) {
    if (!analysis.latencyGiven)
        return {};
    std::string text;
    for (int v : analysis.proportion) {
        if (!text.empty())
            text += " : ";
        text +=
            LatencyLabel(analysis.latency[v]) + "/" + std::to_string(analysis.latency[v].degree);
    }
    return text;
}

std::string RankedSeriesText(const SeriesAnalysis& analysis) {
    std::string text;
    for (int f : analysis.ranked) {
        if (!text.empty())
            text += ' ';
        text += std::string(FactorNames[f]) + std::to_string(analysis.factorTension[f]);
    }
    return text;
}

namespace {
std::string Decimal(long scaled, long scale, int digits) {
    std::string fraction = std::to_string(scaled % scale);
    fraction.insert(0, std::size_t(digits) - fraction.size(), '0');
    return std::to_string(scaled / scale) + "." + fraction;
}
} // namespace

std::string QuotientNumberText(const SeriesAnalysis& analysis) {
    return Decimal(analysis.quotientHundredths, 100, 2);
}

std::string SymptomPercentText(const SeriesAnalysis& analysis) {
    return Decimal(analysis.symptomTenths, 10, 1);
}

std::vector<ReactionClass> MostFrequentClasses(const SeriesAnalysis& analysis, int factor) {
    constexpr std::array<ReactionClass, 4> Order = {ReactionClass::Zero, ReactionClass::Ambivalent,
                                                    ReactionClass::Plus, ReactionClass::Minus};
    std::array<int, 4> counts = {};
    for (int kind = 0; kind < SignKinds; ++kind) {
        const ReactionClass reaction = ClassOfSign(CountedSigns[kind]);
        const auto at = std::find(Order.begin(), Order.end(), reaction) - Order.begin();
        counts[at] += analysis.signCounts[factor][kind];
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    std::vector<ReactionClass> classes;
    for (std::size_t i = 0; i < Order.size(); ++i)
        if (most > 0 && counts[i] == most)
            classes.push_back(Order[i]);
    return classes;
}
