// The series measures of the method, over the foreground (main round) of each examination.
#include "method/series_analysis.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/record_rules.h"
#include "scoring/sign_table.h"

namespace {

// The first reason a record cannot be analysed, if any.
std::optional<LeftOutRecord> FaultOf(const SeriesExamination& exam) {
    for (int i = 0; i < int(exam.counts.size()); ++i)
        if (!CountAcceptable(exam.counts[i]))
            return LeftOutRecord{exam.record, LeftOutReason::CountOutside, (i % 16) / 2,
                                 exam.counts[i]};
    for (int f = 0; f < FactorCount; ++f) {
        const int total = exam.counts[LikedIndex(f)] + exam.counts[DislikedIndex(f)] +
                          exam.counts[ComparativeLikedIndex(f)] +
                          exam.counts[ComparativeDislikedIndex(f)];
        if (total != FactorPortraits)
            return LeftOutRecord{exam.record, LeftOutReason::TotalNotSix, f, total};
    }
    StoredDate date;
    if (!ParseDateForm(exam.date, date))
        return LeftOutRecord{exam.record, LeftOutReason::DateUnreadable, 0, 0};
    if (!SexAcceptable(exam.sex))
        return LeftOutRecord{exam.record, LeftOutReason::SexUnknown, 0, exam.sex};
    return std::nullopt;
}

// Year, month and day as one number, the stored year in its century.
long DateKey(std::string_view stored) {
    StoredDate date;
    ParseDateForm(stored, date);
    const long year = StoredYearCentury(date.year) * 100L + date.year;
    return year * 10000 + date.month * 100L + date.day;
}

Concordance ConcordanceOf(ReactionClass foreground, ReactionClass background, bool forced) {
    if (forced)
        return Concordance::Forced;
    if (background == foreground)
        return Concordance::Foreground;
    if (background == ComplementOf(foreground))
        return Concordance::Complement;
    return Concordance::New;
}

AnalysedExamination AnalyseExamination(const SeriesExamination& exam, int number) {
    AnalysedExamination out;
    out.number = number;
    out.record = exam.record;
    out.date = exam.date;
    out.sex = exam.sex;
    out.age = exam.age;
    for (int f = 0; f < FactorCount; ++f) {
        const int liked = exam.counts[LikedIndex(f)], disliked = exam.counts[DislikedIndex(f)];
        out.foreground[f] = LookUpSign(liked, disliked);
        out.classes[f] = ClassOfSign(out.foreground[f]);
        out.background[f] = LookUpSign(exam.counts[ComparativeLikedIndex(f)],
                                       exam.counts[ComparativeDislikedIndex(f)]);
        out.forced[f] = liked + disliked >= FactorPortraits - 1;
        out.complement[f] = ComplementOf(out.classes[f]);
        out.concordance[f] =
            ConcordanceOf(out.classes[f], ClassOfSign(out.background[f]), out.forced[f]);
        out.zeros += out.classes[f] == ReactionClass::Zero;
        out.ambivalent += out.classes[f] == ReactionClass::Ambivalent;
    }
    return out;
}

void CountFactors(SeriesAnalysis& analysis) {
    for (const AnalysedExamination& exam : analysis.examinations)
        for (int f = 0; f < FactorCount; ++f) {
            analysis.factorZeros[f] += exam.classes[f] == ReactionClass::Zero;
            analysis.factorAmbivalent[f] += exam.classes[f] == ReactionClass::Ambivalent;
            const auto kind =
                std::find(CountedSigns.begin(), CountedSigns.end(), exam.foreground[f]);
            if (kind != CountedSigns.end())
                ++analysis.signCounts[f][kind - CountedSigns.begin()];
        }
    for (int f = 0; f < FactorCount; ++f) {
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
    std::map<uint8_t, int> bySex;
    for (const AnalysedExamination& exam : exams)
        ++bySex[exam.sex];
    uint8_t usual = exams.front().sex;
    for (const auto& [sex, count] : bySex)
        if (count > bySex[usual])
            usual = sex;
    SeriesWarning mixed{SeriesWarningKind::MixedSex, {}};
    for (const AnalysedExamination& exam : exams)
        if (exam.sex != usual)
            mixed.records.push_back(exam.record);
    if (!mixed.records.empty())
        analysis.warnings.push_back(mixed);
    SeriesWarning backward{SeriesWarningKind::AgeBackward, {}};
    for (std::size_t i = 1; i < exams.size(); ++i)
        if (exams[i].age < exams[i - 1].age) {
            backward.records.push_back(exams[i - 1].record);
            backward.records.push_back(exams[i].record);
        }
    if (!backward.records.empty())
        analysis.warnings.push_back(backward);
}

} // namespace

ReactionClass ClassOfSign(std::string_view sign) {
    if (sign.starts_with("+-"))
        return ReactionClass::Ambivalent;
    if (sign.starts_with('+'))
        return ReactionClass::Plus;
    if (sign.starts_with('-'))
        return ReactionClass::Minus;
    return ReactionClass::Zero;
}

ReactionClass ComplementOf(ReactionClass reaction) {
    switch (reaction) {
    case ReactionClass::Plus:
        return ReactionClass::Minus;
    case ReactionClass::Minus:
        return ReactionClass::Plus;
    case ReactionClass::Ambivalent:
        return ReactionClass::Zero;
    case ReactionClass::Zero:
        break;
    }
    return ReactionClass::Ambivalent;
}

SeriesAnalysis AnalyseSeries(std::span<const SeriesExamination> series, int last) {
    SeriesAnalysis analysis;
    std::vector<const SeriesExamination*> sound;
    for (const SeriesExamination& exam : series) {
        if (std::optional<LeftOutRecord> fault = FaultOf(exam))
            analysis.leftOut.push_back(*fault);
        else
            sound.push_back(&exam);
    }
    std::stable_sort(sound.begin(), sound.end(), [](auto* a, auto* b) {
        const long x = DateKey(a->date), y = DateKey(b->date);
        return x != y ? x < y : a->record < b->record;
    });
    if (last > 0 && std::size_t(last) < sound.size())
        sound.erase(sound.begin(), sound.end() - last);
    for (const SeriesExamination* exam : sound)
        analysis.examinations.push_back(
            AnalyseExamination(*exam, int(analysis.examinations.size()) + 1));
    if (analysis.examinations.empty())
        return analysis;
    CountFactors(analysis);
    ComputeQuotients(analysis);
    ComputeLatency(analysis);
    ComputeDriveClass(analysis);
    RankFactors(analysis);
    FindNamesakes(analysis);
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
