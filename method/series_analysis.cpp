// The series measures of the method, over the foreground (main round) of each examination.
#include "method/series_analysis.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// A factor's four counts as one number, three bits a count: the main round's liked and
// disliked, then the comparative round's.
constexpr int CountBits = 3;
constexpr int FactorCells = 1 << (4 * CountBits);
constexpr int FactorCell(int liked, int disliked, int backLiked, int backDisliked) {
    return liked | disliked << CountBits | backLiked << (2 * CountBits) |
           backDisliked << (3 * CountBits);
}

// Each sound cell's foreground sign kind, and its background's from bit 4.
constexpr auto CellKinds = [] {
    std::array<uint8_t, FactorCells> kinds = {};
    for (int liked = 0; liked < SignLevels; ++liked)
        for (int disliked = 0; disliked < SignLevels; ++disliked)
            for (int backLiked = 0; backLiked < SignLevels; ++backLiked)
                for (int backDisliked = 0; backDisliked < SignLevels; ++backDisliked) {
                    if (liked + disliked + backLiked + backDisliked != FactorPortraits)
                        continue;
                    const uint8_t back = liked + disliked >= FactorPortraits - 1
                                             ? ForcedNullKind
                                             : SignKindTable[backLiked][backDisliked];
                    kinds[FactorCell(liked, disliked, backLiked, backDisliked)] =
                        uint8_t(SignKindTable[liked][disliked] | back << 4);
                }
    return kinds;
}();

// Eight counts in one vector, the same bytes as four lanes of a factor's two counts, and eight
// counts narrowed to bytes. GCC and Clang make SSE2 of them on x86-64 and plain words where there
// is no vector unit, so that one form serves every machine.
using CountLanes = uint16_t __attribute__((vector_size(16)));
using PairLanes = uint32_t __attribute__((vector_size(16)));
using NarrowLanes = uint8_t __attribute__((vector_size(8)));
constexpr int LaneCounts = int(sizeof(CountLanes) / sizeof(uint16_t));
using RecordLanes = std::array<CountLanes, std::tuple_size_v<ChoiceCounts> / LaneCounts>;

// The 32 counts from their stored form, 16 bits little-endian each.
RecordLanes LoadCounts(const uint8_t* stored) {
    RecordLanes lanes;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        std::memcpy(&lanes[i], stored + i * sizeof(CountLanes), sizeof(CountLanes));
        if constexpr (std::endian::native == std::endian::big)
            lanes[i] = lanes[i] << 8 | lanes[i] >> 8;
    }
    return lanes;
}

// Each lane's two counts read unsigned and added in 32 bits.
inline PairLanes PairSums(CountLanes counts) {
    const auto pairs = PairLanes(counts);
    return (pairs & 0xFFFF) + (pairs >> 16);
}

// A record's counts at a glance, as nearly every record is sound: true when every factor's four,
// read unsigned, add up to exactly its portraits, which only counts from 0 to 6 can do.
bool CountsSound(const RecordLanes& lanes) {
    constexpr std::size_t Comparative = std::tuple_size_v<RecordLanes> / 2;
    PairLanes faults = {};
    for (std::size_t i = 0; i < Comparative; ++i)
        faults |= (PairSums(lanes[i]) + PairSums(lanes[Comparative + i])) ^ FactorPortraits;
    uint64_t words[2];
    std::memcpy(words, &faults, sizeof words);
    return (words[0] | words[1]) == 0;
}

// Year, month and day as one number, the stored year in its century.
int32_t DateKey(const StoredDate& date) {
    const int32_t year = StoredYearCentury(date.year) * 100 + date.year;
    return year * 10000 + date.month * 100 + date.day;
}

// The date's form, as ParseDateForm takes it, read into its key: the eight characters tested
// at once against "00/00/00" (each byte a digit or the slash), then the month and the day by
// value, since every record needs it.
bool ReadDateKey(std::string_view date, int32_t& key) {
    constexpr std::array<char, DateWidth> Form = {'0', '0', '/', '0', '0', '/', '0', '0'};
    // Added to a byte of the difference, these set its top bit unless it is at most 9 (a digit)
    // or 0 (the slash); a byte with the top bit set already fails by itself.
    constexpr std::array<uint8_t, DateWidth> Limits = {0x76, 0x76, 0x7F, 0x76,
                                                       0x76, 0x7F, 0x76, 0x76};
    constexpr uint64_t TopBits = 0x8080808080808080;
    if (date.size() != DateWidth)
        return false;
    uint64_t text;
    std::memcpy(&text, date.data(), sizeof text);
    const uint64_t difference = text ^ std::bit_cast<uint64_t>(Form);
    if (((difference | (difference + std::bit_cast<uint64_t>(Limits))) & TopBits) != 0)
        return false;
    const auto number = [&](int at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
    const int year = number(0), month = number(3), day = number(6);
    if (unsigned(month - 1) >= 12 || unsigned(day - 1) >= 31)
        return false;
    key = DateKey({year, month, day});
    return true;
}

// The first reason a record that failed the quick checks cannot be analysed, by the plain
// rules.
LeftOutRecord FaultOf(const SeriesRecord& exam) {
    for (int i = 0; i < int(exam.counts.size()); ++i)
        if (!CountAcceptable(exam.counts[i]))
            return {exam.record, LeftOutReason::CountOutside, (i % 16) / 2, exam.counts[i]};
    for (int f = 0; f < FactorCount; ++f)
        if (const int total = exam.counts[LikedIndex(f)] + exam.counts[DislikedIndex(f)] +
                              exam.counts[ComparativeLikedIndex(f)] +
                              exam.counts[ComparativeDislikedIndex(f)];
            total != FactorPortraits)
            return {exam.record, LeftOutReason::TotalNotSix, f, total};
    if (StoredDate date; !ParseDateForm(exam.date, date))
        return {exam.record, LeftOutReason::DateUnreadable, 0, 0};
    return {exam.record, LeftOutReason::SexUnknown, 0, exam.sex};
}

// Date order, ties in file order.
bool Earlier(const AnalysedExamination& a, const AnalysedExamination& b) {
    return a.dateKey != b.dateKey ? a.dateKey < b.dateKey : a.record < b.record;
}

void CountSigns(SeriesAnalysis& analysis, const AnalysedExamination& exam) {
    for (int f = 0; f < FactorCount; ++f)
        ++analysis.signCounts[f][exam.ForegroundKind(f)];
}

void CountPairSigns(SeriesAnalysis& analysis) {
    const std::vector<int>& pairs = analysis.pairCounts;
    for (std::size_t at = 0; at < pairs.size(); ++at)
        if (pairs[at] != 0) {
            const auto pair = uint16_t(at % StoredPairs);
            uint8_t counts[2];
            std::memcpy(counts, &pair, sizeof counts);
            analysis.signCounts[at / StoredPairs][SignKindTable[counts[0]][counts[1]]] += pairs[at];
        }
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

int AnalysedExamination::Zeros() const {
    int zeros = 0;
    for (int f = 0; f < FactorCount; ++f)
        zeros += Class(f) == ReactionClass::Zero;
    return zeros;
}

int AnalysedExamination::Ambivalent() const {
    int ambivalent = 0;
    for (int f = 0; f < FactorCount; ++f)
        ambivalent += Class(f) == ReactionClass::Ambivalent;
    return ambivalent;
}

std::string AnalysedExamination::Date() const {
    const int year = dateKey / 10000 % 100, month = dateKey / 100 % 100, day = dateKey % 100;
    const char text[] = {char('0' + year / 10),  char('0' + year % 10),  '/',
                         char('0' + month / 10), char('0' + month % 10), '/',
                         char('0' + day / 10),   char('0' + day % 10)};
    return {text, sizeof text};
}

namespace {
uint8_t CellKind(const AnalysedExamination& exam, int f) {
    const auto& c = exam.counts;
    return CellKinds[FactorCell(c[LikedIndex(f)], c[DislikedIndex(f)], c[ComparativeLikedIndex(f)],
                                c[ComparativeDislikedIndex(f)])];
}
} // namespace

uint8_t AnalysedExamination::ForegroundKind(int f) const {
    return CellKind(*this, f) & 0x0F;
}

uint8_t AnalysedExamination::BackgroundKind(int f) const {
    return uint8_t(CellKind(*this, f) >> 4);
}

Concordance AnalysedExamination::ConcordanceOf(int f) const {
    return Forced(f) ? Concordance::Forced
                     : ConcordanceOfClasses(Class(f), KindClasses[BackgroundKind(f)]);
}

SeriesAnalysis BeginSeriesAnalysis(int last, std::size_t expected) {
    SeriesAnalysis analysis;
    analysis.last = last;
    analysis.examinations.reserve(expected);
    return analysis;
}

namespace {

// Adds a sound examination; false, with nothing added, when the quick checks fail and the
// caller is to name the reason.
bool AddIfSound(SeriesAnalysis& analysis, int record, const uint8_t* storedCounts,
                std::string_view date, uint8_t sex, int age) {
    const RecordLanes lanes = LoadCounts(storedCounts);
    int32_t dateKey = 0;
    if (!CountsSound(lanes) || !ReadDateKey(date, dateKey) || !SexAcceptable(sex))
        return false;
    std::vector<AnalysedExamination>& exams = analysis.examinations;
    // Field by field, so that no part of it is copied again.
    AnalysedExamination& added = exams.emplace_back();
    added.record = record;
    added.dateKey = dateKey;
    added.sex = sex;
    added.age = int16_t(age);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const auto narrow = __builtin_convertvector(lanes[i], NarrowLanes);
        std::memcpy(added.counts.data() + i * sizeof narrow, &narrow, sizeof narrow);
    }
    // The whole series counts: its signs are counted on the way, each factor's main round by
    // its two bytes as they lie in the examination.
    if (analysis.last <= 0) {
        std::vector<int>& pairs = analysis.pairCounts;
        if (pairs.empty())
            pairs.resize(FactorCount * StoredPairs);
        for (int f = 0; f < FactorCount; ++f) {
            uint16_t pair;
            std::memcpy(&pair, added.counts.data() + LikedIndex(f), sizeof pair);
            ++pairs[std::size_t(f * StoredPairs + pair)];
        }
    }
    return true;
}

} // namespace

void AddToSeriesAnalysis(SeriesAnalysis& analysis, const SeriesRecord& exam) {
    std::array<uint8_t, sizeof(ChoiceCounts)> stored;
    for (std::size_t i = 0; i < exam.counts.size(); ++i) {
        stored[2 * i] = uint8_t(exam.counts[i]);
        stored[2 * i + 1] = uint8_t(uint16_t(exam.counts[i]) >> 8);
    }
    if (!AddIfSound(analysis, exam.record, stored.data(), exam.date, exam.sex, exam.age))
        analysis.leftOut.push_back(FaultOf(exam));
}

void AddStoredToSeriesAnalysis(SeriesAnalysis& analysis, int record,
                               std::span<const uint8_t, BaseRecordSize> bytes) {
    constexpr std::size_t DateMax = decltype(BaseRecord::date)::Capacity;
    const std::size_t dateLength = std::min<std::size_t>(bytes[BaseRecordOffset::Date], DateMax);
    const std::string_view date(
        reinterpret_cast<const char*>(bytes.data()) + BaseRecordOffset::Date + 1, dateLength);
    if (!AddIfSound(analysis, record, bytes.data() + BaseRecordOffset::Counts, date,
                    bytes[BaseRecordOffset::Sex], bytes[BaseRecordOffset::Age]))
        analysis.leftOut.push_back(FaultOf(StoredSeriesRecord(record, bytes)));
}

void FinishSeriesAnalysis(SeriesAnalysis& analysis) {
    std::vector<AnalysedExamination>& exams = analysis.examinations;
    // A file the shell appended to is in date order already.
    if (!std::is_sorted(exams.begin(), exams.end(), Earlier))
        std::sort(exams.begin(), exams.end(), Earlier);
    if (analysis.last > 0) {
        if (std::size_t(analysis.last) < exams.size())
            exams.erase(exams.begin(), exams.end() - analysis.last);
        for (const AnalysedExamination& exam : exams)
            CountSigns(analysis, exam);
    } else {
        CountPairSigns(analysis);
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
