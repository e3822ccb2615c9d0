// The series analysis of one subject: tension table, latency proportion, drive class, quotients,
// sign frequencies and the background's concordance, computed from the examinations as data.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "common/choice_counts.h"
#include "common/factors.h"

// One examination as the analysis takes it; the date's text must outlive the analysis call.
struct SeriesRecord {
    // The record's index in the database file, from 0.
    int record = 0;
    // The stored form YY/MM/DD, CP866.
    std::string_view date;
    uint8_t sex = ' ';
    int age = 0;
    ChoiceCounts counts = {};
};

// The examination as the analysis takes it, straight from a stored record's bytes (the date a
// view into them, its length byte taken at most as the field's width), nothing decoded else.
inline SeriesRecord StoredSeriesRecord(int record, std::span<const uint8_t, BaseRecordSize> bytes) {
    constexpr std::size_t DateMax = decltype(BaseRecord::date)::Capacity;
    const std::size_t length = std::min<std::size_t>(bytes[BaseRecordOffset::Date], DateMax);
    return {record,
            {reinterpret_cast<const char*>(bytes.data()) + BaseRecordOffset::Date + 1, length},
            bytes[BaseRecordOffset::Sex],
            bytes[BaseRecordOffset::Age],
            StoredCounts(bytes)};
}

// A reaction's class by its sign; the "!" marks never change it.
enum class ReactionClass : uint8_t { Zero, Ambivalent, Plus, Minus };

// How a factor's background stands to its foreground.
enum class Concordance : uint8_t { Foreground, Complement, New, Forced };

inline constexpr int VectorCount = 4;
// S (h, s), P (e, hy), Sch (k, p), C (d, m): vector v holds factors 2v and 2v + 1.
inline constexpr std::array<std::string_view, VectorCount> VectorNames = {"S", "P", "Sch", "C"};

// The signs counted over a series, in the order they are shown.
inline constexpr int SignKinds = 11;
inline constexpr std::array<std::string_view, SignKinds> CountedSigns = {
    "+", "+!", "+!!", "+!!!", "-", "-!", "-!!", "-!!!", "+-", "+-!", "0"};

// A sign as an index into CountedSigns; the background's forced null has one of its own.
inline constexpr uint8_t ForcedNullKind = SignKinds;

constexpr ReactionClass ClassOfSign(std::string_view sign) {
    if (sign.starts_with("+-"))
        return ReactionClass::Ambivalent;
    if (sign.starts_with('+'))
        return ReactionClass::Plus;
    if (sign.starts_with('-'))
        return ReactionClass::Minus;
    return ReactionClass::Zero;
}

constexpr ReactionClass ComplementOf(ReactionClass reaction) {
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

// The class of each counted sign (a forced null counts as 0 here and is never read so).
inline constexpr auto KindClasses = [] {
    std::array<ReactionClass, SignKinds + 1> classes = {};
    for (int kind = 0; kind < SignKinds; ++kind)
        classes[kind] = ClassOfSign(CountedSigns[kind]);
    classes[SignKinds] = ReactionClass::Zero;
    return classes;
}();

// A round's liked and disliked count of one factor (each from 0 to 6) read as one 16-bit number
// from their two bytes in memory, whatever the machine's byte order, is less than this.
inline constexpr int StoredPairs = (FactorPortraits << 8 | FactorPortraits) + 1;

// One examination as analysed, kept small: a full database is one subject's series at most.
// The counts are kept and the signs read from them when shown.
struct AnalysedExamination {
    // 1..N in date order.
    int number = 0;
    int record = 0;
    // Year (four digits), month and day as one ordered number.
    int32_t dateKey = 0;
    uint8_t sex = ' ';
    int16_t age = 0;
    // The record's counts as ChoiceCounts orders them, each from 0 to 6.
    std::array<uint8_t, std::tuple_size_v<ChoiceCounts>> counts = {};

    // The day's number of factors in 0, in +-, and their sum.
    int Zeros() const;
    int Ambivalent() const;
    int Tension() const { return Zeros() + Ambivalent(); }
    // The stored form YY/MM/DD.
    std::string Date() const;
    // The main round's sign as an index into CountedSigns; the comparative round's own, or
    // ForcedNullKind where the foreground took 5 or 6 of the factor's portraits (that sign is
    // not read).
    uint8_t ForegroundKind(int f) const;
    uint8_t BackgroundKind(int f) const;
    std::string_view ForegroundSign(int f) const { return CountedSigns[ForegroundKind(f)]; }
    ReactionClass Class(int f) const { return KindClasses[ForegroundKind(f)]; }
    bool Forced(int f) const { return BackgroundKind(f) == ForcedNullKind; }
    // The comparative round's sign; empty for a forced null.
    std::string_view BackgroundSign(int f) const {
        return Forced(f) ? std::string_view() : CountedSigns[BackgroundKind(f)];
    }
    // The theoretical complementary profile of the foreground: + and - swapped, +- and 0.
    ReactionClass Complement(int f) const { return ComplementOf(Class(f)); }
    Concordance ConcordanceOf(int f) const;
};

// Why a record was kept out of the analysis.
enum class LeftOutReason : uint8_t { CountOutside, TotalNotSix, DateUnreadable, SexUnknown };
struct LeftOutRecord {
    int record = 0;
    LeftOutReason reason = LeftOutReason::CountOutside;
    // The factor concerned (CountOutside, TotalNotSix) and the value found.
    int factor = 0;
    int value = 0;
};

// Records under one surname that may not be one person.
enum class SeriesWarningKind : uint8_t { MixedSex, AgeBackward };
struct SeriesWarning {
    SeriesWarningKind kind = SeriesWarningKind::MixedSex;
    // MixedSex: the records not of the sex most of the series has; AgeBackward: the earlier and the
    // later record of each step where the age goes down.
    std::vector<int> records;
};

enum class QuotientKind : uint8_t { Number, Infinite, Undefined };

struct LatencyDegree {
    int vector = 0;
    // The factor with the lower TspG, or -1 when both are equal.
    int lowerFactor = -1;
    int degree = 0;
};

enum class DriveClassKind : uint8_t { Danger, Triventil, Quadriventil };
struct DriveClass {
    // Only a series of exactly ten profiles has one.
    bool given = false;
    // Vectors with the largest latency degree, in vector order.
    std::vector<int> vectors;
    DriveClassKind kind = DriveClassKind::Danger;
};

inline constexpr int DriveClassProfiles = 10;

struct SeriesAnalysis {
    // The --last asked for (0: all).
    int last = 0;
    std::vector<AnalysedExamination> examinations;
    std::vector<LeftOutRecord> leftOut;
    std::vector<SeriesWarning> warnings;
    // Per factor over the series: profiles in 0, in +-, and their sum, the TspG.
    std::array<int, FactorCount> factorZeros = {}, factorAmbivalent = {}, factorTension = {};
    // Per factor, how often each of CountedSigns occurred.
    std::array<std::array<int, SignKinds>, FactorCount> signCounts = {};
    int sumZeros = 0, sumAmbivalent = 0;
    QuotientKind quotient = QuotientKind::Undefined;
    // TspQu in hundredths and %Sy-Re in tenths, rounded half up.
    long quotientHundredths = 0;
    long symptomTenths = 0;
    // Latency degrees need two profiles or more.
    bool latencyGiven = false;
    std::array<LatencyDegree, VectorCount> latency = {};
    // Vector indices, largest degree first, ties in vector order.
    std::array<int, VectorCount> proportion = {};
    DriveClass driveClass;
    // Factors by TspG, largest first, ties in factor order.
    std::array<int, FactorCount> ranked = {};

    // Each factor's main-round (liked, disliked) pairs counted over the whole series,
    // StoredPairs a factor; they become the sign counts once, at the end.
    std::vector<int> pairCounts;
};

// The series in any order; last > 0 keeps the last that many examinations by date. Records
// that cannot be analysed are named in leftOut; an empty result has no examinations.
SeriesAnalysis AnalyseSeries(std::span<const SeriesRecord> series, int last = 0);

// The same one examination at a time, for a caller that reads them from a file: begin (with
// the number expected, to reserve room), add each, then finish.
SeriesAnalysis BeginSeriesAnalysis(int last = 0, std::size_t expected = 0);
void AddToSeriesAnalysis(SeriesAnalysis& analysis, const SeriesRecord& exam);
// The same straight from a stored record's bytes, as a scan over the file meets them.
void AddStoredToSeriesAnalysis(SeriesAnalysis& analysis, int record,
                               std::span<const uint8_t, BaseRecordSize> bytes);
void FinishSeriesAnalysis(SeriesAnalysis& analysis);

// "Ss", "Phy", or the vector alone ("P") when the degree is 0.
std::string LatencyLabel(const LatencyDegree& latency);
// "Cd/3 : Phy/2 : Ss/1 : Schp/1"; empty when the latency is not given.
std::string LatencyProportionText(const SeriesAnalysis& analysis);
// "m8 k5 d5 e4 p4 h2 hy2 s1".
std::string RankedSeriesText(const SeriesAnalysis& analysis);
// "2.40" and "21.3": the rounded figures as every output shows them.
std::string QuotientNumberText(const SeriesAnalysis& analysis);
std::string SymptomPercentText(const SeriesAnalysis& analysis);
// The classes a factor showed most often, in the order 0, +-, +, -.
std::vector<ReactionClass> MostFrequentClasses(const SeriesAnalysis& analysis, int factor);
