// The series analysis of one subject: tension table, latency proportion, drive class, quotients,
// sign frequencies and the background's concordance, computed from the examinations as data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/choice_counts.h"
#include "common/factors.h"

// One examination as the analysis takes it.
struct SeriesExamination {
    // The record's index in the database file, from 0.
    int record = 0;
    // The stored form YY/MM/DD, CP866.
    std::string date;
    uint8_t sex = ' ';
    int age = 0;
    ChoiceCounts counts = {};
};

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

struct AnalysedExamination {
    // 1..N in date order.
    int number = 0;
    int record = 0;
    std::string date;
    uint8_t sex = ' ';
    int age = 0;
    // The main round's signs and their classes.
    std::array<std::string_view, FactorCount> foreground = {};
    std::array<ReactionClass, FactorCount> classes = {};
    // The comparative round's own signs; a forced null where the foreground took 5 or 6 of
    // the factor's portraits (its sign is then not read).
    std::array<std::string_view, FactorCount> background = {};
    std::array<bool, FactorCount> forced = {};
    // The theoretical complementary profile of the foreground: + and - swapped, +- and 0.
    std::array<ReactionClass, FactorCount> complement = {};
    std::array<Concordance, FactorCount> concordance = {};
    int zeros = 0, ambivalent = 0;
    int Tension() const { return zeros + ambivalent; }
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
};

ReactionClass ClassOfSign(std::string_view sign);
ReactionClass ComplementOf(ReactionClass reaction);

// The series in any order; last > 0 keeps the last that many examinations by date. Records
// that cannot be analysed are named in leftOut; an empty result has no examinations.
SeriesAnalysis AnalyseSeries(std::span<const SeriesExamination> series, int last = 0);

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
