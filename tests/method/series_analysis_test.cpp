// The series measures over small series computed by hand, the bad records and the text form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/cp866.h"
#include "common/record_rules.h"
#include "method/series_analysis.h"
#include "method/series_analysis_text.h"
#include "method/sign_table.h"

namespace {

using Pair = std::pair<int, int>;
using Pairs = std::vector<Pair>;

// Main-round pairs of h…m; the comparative round given, or filled up to 6 per factor.
SeriesRecord Exam(int record, std::string_view date, const Pairs& main,
                  const Pairs& comparative = {}, uint8_t sex = MaleSex, int age = 30) {
    // The empty braces start every count at 0, and the loop then writes four counts per factor.
    // main is indexed without a check, and so is comparative when it isn't empty, so each must
    // hold FactorCount pairs in the order h…m.
    SeriesRecord exam{record, date, sex, age, {}};
    for (int f = 0; f < FactorCount; ++f) {
        const auto [liked, disliked] = main[f];
        // What the main round leaves over. An odd remainder gives its extra portrait to liked: 3/0
        // leaves 3, split 2/1, so the factor totals 6. More than 6 main choices turn the remainder
        // negative, which makes a bad record: 9/0 leaves -3, split -1/-1.
        const int rest = FactorPortraits - liked - disliked;
        const Pair back = comparative.empty() ? Pair{(rest + 1) / 2, rest / 2} : comparative[f];
        exam.counts[LikedIndex(f)] = int16_t(liked);
        exam.counts[DislikedIndex(f)] = int16_t(disliked);
        exam.counts[ComparativeLikedIndex(f)] = int16_t(back.first);
        exam.counts[ComparativeDislikedIndex(f)] = int16_t(back.second);
    }
    return exam;
}

// One pair for every factor but those given.
Pairs Uniform(Pair pair, const std::vector<std::pair<int, Pair>>& except = {}) {
    Pairs pairs(FactorCount, pair);
    // Exceptions are applied in order, so the last one wins if a factor is given twice.
    for (auto [factor, other] : except)
        pairs[factor] = other;
    return pairs;
}

// 1/1 reads as the sign "0" and 3/0 as a plain "+". A factor at Plus adds to neither the zeros nor
// the ambivalent reactions, so in a test only the factors set otherwise move the sums.
constexpr Pair Zero = {1, 1}, Plus = {3, 0};
// The order is that of the pairs passed to Exam and of the per-factor arrays in the analysis. The
// enum is unscoped so that its values serve directly as indices.
enum Factor { H, S, E, HY, K, P, D, M };

// The dates a record holds, kept for the whole test run.
constexpr std::array<std::string_view, 10> JanuaryDays = {
    "24/01/01", "24/01/02", "24/01/03", "24/01/04", "24/01/05",
    "24/01/06", "24/01/07", "24/01/08", "24/01/09", "24/01/10"};

// Ten days from 24/01/01 on; zeroFactors[i] lists the factors that react 0 on day i.
std::vector<SeriesRecord> TenDays(const std::vector<std::vector<int>>& zeroFactors) {
    std::vector<SeriesRecord> series;
    for (int day = 0; day < 10; ++day) {
        Pairs pairs = Uniform(Plus);
        // The list may be shorter than ten days: the days past its end stay Plus in every factor.
        // The day also serves as the record number, 0 to 9.
        if (day < int(zeroFactors.size()))
            for (int f : zeroFactors[day])
                pairs[f] = Zero;
        series.push_back(Exam(day, JanuaryDays[day], pairs));
    }
    return series;
}

// Spells out runs of equal days for TenDays: {{{H, D}, 6}, {{}, 4}} becomes six days with h and d
// at 0, then four with no zeros.
std::vector<std::vector<int>> Days(const std::vector<std::pair<std::vector<int>, int>>& runs) {
    std::vector<std::vector<int>> days;
    for (const auto& [factors, count] : runs)
        for (int i = 0; i < count; ++i)
            days.push_back(factors);
    return days;
}

// Each number is followed by a space, the last one too, so records 1 and 2 give "1 2 " and an
// empty list gives "". Expected values must keep that trailing space.
std::string Records(const std::vector<int>& records) {
    std::string text;
    for (int r : records)
        text += std::to_string(r) + " ";
    return text;
}

// Checks the sums, the quotient, the percentage, the latency order and the ranking on two full
// profiles. In record 9 the zeros are h 0/1, e 1/0 and m 1/1, the ambivalent ones k 2/3 and p 2/2.
// In record 7 the zeros are h 1/1 and k 1/0, the ambivalent ones e 2/2 and m 4/2.
TEST(SeriesAnalysis, TwoProfilesByHand) {
    // Record 7 is the later one by date although it comes first in the file.
    const std::vector<SeriesRecord> series = {
        Exam(7, "94/03/12", {{1, 1}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {3, 1}, {0, 3}, {4, 2}}),
        Exam(9, "94/03/11", {{0, 1}, {3, 1}, {1, 0}, {2, 0}, {2, 3}, {2, 2}, {1, 4}, {1, 1}}),
    };
    const SeriesAnalysis a = AnalyseSeries(series);
    // ASSERT rather than EXPECT, because the lines below index both examinations and must not run
    // if one was left out.
    ASSERT_EQ(a.examinations.size(), 2u);
    EXPECT_EQ(a.examinations[0].record, 9);
    // number is the place in date order counted from 1, while record keeps the number the caller
    // gave.
    EXPECT_EQ(a.examinations[0].number, 1);
    EXPECT_EQ(a.examinations[0].Zeros(), 3);
    EXPECT_EQ(a.examinations[0].Ambivalent(), 2);
    // m 4/2 is the loaded "+-!": ambivalent all the same.
    EXPECT_EQ(a.examinations[1].ForegroundSign(M), "+-!");
    EXPECT_EQ(a.examinations[1].Zeros(), 2);
    EXPECT_EQ(a.examinations[1].Ambivalent(), 2);
    // Tension is zeros plus ambivalent reactions per factor. e has 2 from one "0" in record 9 and
    // one "+-" in record 7; p has 1 from its single "+-".
    EXPECT_EQ(a.factorTension, (std::array<int, 8>{2, 0, 2, 0, 2, 1, 0, 2}));
    EXPECT_EQ(a.factorZeros, (std::array<int, 8>{2, 0, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(a.sumZeros, 5);
    EXPECT_EQ(a.sumAmbivalent, 4);
    EXPECT_EQ(a.quotient, QuotientKind::Number);
    // 5 zeros over 4 ambivalent reactions.
    EXPECT_EQ(QuotientNumberText(a), "1.25");
    // 9 · 100 / 16 = 56.25, half up.
    EXPECT_EQ(SymptomPercentText(a), "56.3");
    // Three latency degrees of 2 keep the order S, P, C.
    EXPECT_EQ(LatencyProportionText(a), "Ss/2 : Phy/2 : Cd/2 : Schp/1");
    // Highest tension first; factors with equal tension stay in the order h…m.
    EXPECT_EQ(RankedSeriesText(a), "h2 e2 k2 m2 p1 s0 hy0 d0");
    EXPECT_FALSE(a.driveClass.given);
    // m: one "+-!" and one "0": both classes are the most frequent.
    EXPECT_EQ(a.signCounts[M][9], 1);
    EXPECT_EQ(a.signCounts[M][10], 1);
    EXPECT_EQ(MostFrequentClasses(a, M),
              (std::vector<ReactionClass>{ReactionClass::Zero, ReactionClass::Ambivalent}));
    EXPECT_TRUE(a.leftOut.empty());
    EXPECT_TRUE(a.warnings.empty());
}

// Covers the three kinds of quotient: no zeros and no ambivalent reactions leave it undefined,
// zeros alone make it infinite, and otherwise it is a number. One profile has eight reactions, so
// a single zero is 12.5 percent. In the last case two zeros over one ambivalent give 2.00, and 3
// of 8 give 37.5.
TEST(SeriesAnalysis, QuotientEdgesAndOneProfile) {
    struct Case {
        Pairs main;
        QuotientKind quotient;
        std::string shown, percent;
    };
    const Case cases[] = {
        {Uniform(Plus), QuotientKind::Undefined, "—", "0.0"},
        {Uniform(Plus, {{H, {0, 0}}}), QuotientKind::Infinite, "∞", "12.5"},
        {Uniform(Plus, {{H, {2, 2}}, {S, {0, 1}}, {E, {1, 0}}}), QuotientKind::Number, "2.00",
         "37.5"},
    };
    for (const Case& c : cases) {
        const std::vector<SeriesRecord> series = {Exam(0, "24/05/01", c.main)};
        const SeriesAnalysis a = AnalyseSeries(series);
        EXPECT_EQ(a.quotient, c.quotient);
        EXPECT_EQ(QuotientText(a, UnicodeGlyphs), c.shown);
        EXPECT_EQ(SymptomPercentText(a), c.percent);
        // A single profile yields no latency proportion, and its text is then empty rather than a
        // row of zeros.
        EXPECT_FALSE(a.latencyGiven);
        EXPECT_EQ(LatencyProportionText(a), "");
        EXPECT_FALSE(a.driveClass.given);
    }
}

// The highest latency degree decides the class. In these cases 5 and above is the danger class, 4
// is three-vent, and 2 or 0 is four-vent. vectors lists each vector that shares the highest
// degree, with 0 to 3 standing for S, P, Sch and C.
TEST(SeriesAnalysis, DriveClassesOfTenProfiles) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> zeroDays;
        DriveClassKind kind;
        std::vector<int> vectors;
        std::string proportion;
    };
    // With only zeros and pluses, a factor's tension is the number of its zero days. In the
    // three-vent case h has 4 and hy 1, giving Ss/4 and Pe/1. A vector whose two factors are level
    // has degree 0 and is shown without a factor, as in P/0.
    const Case cases[] = {
        {"danger, h always 0",
         Days({{{H}, 10}}),
         DriveClassKind::Danger,
         {0},
         "Ss/10 : P/0 : Sch/0 : C/0"},
        {"danger tie S and C",
         Days({{{H, D}, 6}, {{}, 4}}),
         DriveClassKind::Danger,
         {0, 3},
         "Ss/6 : Cm/6 : P/0 : Sch/0"},
        {"danger at 5",
         Days({{{S}, 5}, {{}, 5}}),
         DriveClassKind::Danger,
         {0},
         "Sh/5 : P/0 : Sch/0 : C/0"},
        {"three-vent",
         Days({{{H, HY}, 1}, {{H}, 3}, {{}, 6}}),
         DriveClassKind::Triventil,
         {0},
         "Ss/4 : Pe/1 : Sch/0 : C/0"},
        {"four-vent",
         Days({{{H, P}, 2}, {{M}, 1}, {{}, 7}}),
         DriveClassKind::Quadriventil,
         {0, 2},
         "Ss/2 : Schk/2 : Cd/1 : P/0"},
        {"four-vent, all 0",
         Days({{{}, 10}}),
         DriveClassKind::Quadriventil,
         {0, 1, 2, 3},
         "S/0 : P/0 : Sch/0 : C/0"},
    };
    for (const Case& c : cases) {
        const std::vector<SeriesRecord> series = TenDays(c.zeroDays);
        const SeriesAnalysis a = AnalyseSeries(series);
        // The case's text is streamed into each check, since all cases share the same lines and a
        // failure would not otherwise show which one it was.
        ASSERT_TRUE(a.driveClass.given) << c.what;
        EXPECT_EQ(a.driveClass.kind, c.kind) << c.what;
        EXPECT_EQ(a.driveClass.vectors, c.vectors) << c.what;
        EXPECT_EQ(LatencyProportionText(a), c.proportion) << c.what;
    }
}

TEST(SeriesAnalysis, DriveClassOnlyForTenAndLastTakesTheLatest) {
    std::vector<SeriesRecord> series = TenDays(Days({{{H}, 10}}));
    // Drops record 9, the one dated 24/01/10. Record 21 takes that date further down.
    series.pop_back();
    SeriesAnalysis nine = AnalyseSeries(series);
    EXPECT_FALSE(nine.driveClass.given);
    EXPECT_NE(DriveClassText(nine).find("определяется по серии из десяти профилей"),
              std::string::npos);
    // Two earlier days in which h is signed: --last 10 leaves them out, the whole series not.
    series.push_back(Exam(20, "23/12/30", Uniform(Plus)));
    series.push_back(Exam(21, "24/01/10", Uniform(Plus, {{H, Zero}})));
    series.push_back(Exam(22, "23/12/31", Uniform(Plus)));
    // Twelve profiles get no drive class either: the number has to be exactly ten, not at least
    // ten.
    const SeriesAnalysis all = AnalyseSeries(series);
    EXPECT_EQ(all.examinations.size(), 12u);
    EXPECT_FALSE(all.driveClass.given);
    // The latest ten are picked by date, not by place in the list. Records 20 and 22 stand near
    // the end but date from December, so records 0 to 8 and 21 remain, and h is 0 in all of them.
    const SeriesAnalysis last = AnalyseSeries(series, 10);
    ASSERT_EQ(last.examinations.size(), 10u);
    EXPECT_EQ(last.examinations.front().record, 0);
    EXPECT_EQ(last.examinations.back().record, 21);
    EXPECT_EQ(LatencyProportionText(last), "Ss/10 : P/0 : Sch/0 : C/0");
}

// Compares the comparative round of one profile with its main round, each factor showing one
// outcome. Repeating the main reaction is Foreground, giving the expected opposite is Complement,
// anything else is New, and a main round that took 5 or 6 portraits makes the background Forced.
TEST(SeriesAnalysis, BackgroundConcordance) {
    const Pairs main = {{3, 1}, {2, 1}, {0, 2}, {5, 0}, {6, 0}, {2, 2}, {1, 1}, {2, 2}};
    const Pairs back = {{0, 2}, {2, 1}, {2, 2}, {0, 1}, {0, 0}, {1, 1}, {2, 2}, {2, 0}};
    const std::vector<SeriesRecord> series = {Exam(0, "24/01/01", main, back)};
    // at() throws if the record was left out, where [] would read past the end. The examination is
    // copied, because the analysis it comes from is gone after this statement.
    const AnalysedExamination exam = AnalyseSeries(series).examinations.at(0);
    using C = Concordance;
    // h goes from "+" to "-", its complement. s repeats "+". e goes from "-" to "+-", which is
    // neither the same nor the expected "+", so it is New. hy and k leave only 1 and 0 portraits
    // to choose from.
    const std::array<C, 8> concordance = {C::Complement, C::Foreground, C::New,        C::Forced,
                                          C::Forced,     C::Complement, C::Complement, C::New};
    for (int f = 0; f < FactorCount; ++f)
        EXPECT_EQ(exam.ConcordanceOf(f), concordance[f]) << f;
    using R = ReactionClass;
    // The complement is worked out from the main round alone: "+" and "-" swap, and so do "0" and
    // "+-". It is therefore given for the forced factors hy and k too.
    const std::array<R, 8> complement = {R::Minus, R::Minus, R::Plus,       R::Minus,
                                         R::Minus, R::Zero,  R::Ambivalent, R::Zero};
    for (int f = 0; f < FactorCount; ++f) {
        EXPECT_EQ(exam.Forced(f), f == HY || f == K) << f;
        EXPECT_EQ(exam.Complement(f), complement[f]) << f;
    }
    // A forced factor has no background sign, although hy does hold a 0/1 pair.
    EXPECT_EQ(exam.BackgroundSign(HY), "");
    EXPECT_EQ(exam.BackgroundSign(E), "+-");
}

// Five records with one kind of fault each stand beside one good record, which must still be
// analysed. The faults are listed in file order: the unreadable date comes before the missing sex,
// although its text would sort after the other dates.
TEST(SeriesAnalysis, BadRecordsAreNamedAndLeftOut) {
    SeriesRecord outside = Exam(3, "24/01/02", Uniform(Plus));
    // 99 spoils the factor's total as well, but the count outside its limits is what gets
    // reported. The same goes for the -1 below.
    outside.counts[LikedIndex(HY)] = 99;
    SeriesRecord total = Exam(4, "24/01/03", Uniform(Plus));
    // The shell's manual entry stores a main round typed alone.
    total.counts[ComparativeLikedIndex(S)] = 0;
    total.counts[ComparativeDislikedIndex(S)] = 0;
    SeriesRecord negative = Exam(5, "24/01/04", Uniform(Plus));
    negative.counts[ComparativeDislikedIndex(M)] = -1;
    const std::vector<SeriesRecord> series = {
        Exam(1, "24/01/01", Uniform(Plus)),
        outside,
        total,
        negative,
        Exam(6, "24/13/01", Uniform(Plus)),
        Exam(8, "24/01/05", Uniform(Plus), {}, ' '),
    };
    const SeriesAnalysis a = AnalyseSeries(series);
    ASSERT_EQ(a.examinations.size(), 1u);
    EXPECT_EQ(a.examinations[0].record, 1);
    // Must hold before the loop, which takes its length from leftOut and indexes the five expected
    // lines with it.
    ASSERT_EQ(a.leftOut.size(), 5u);
    const std::string lines[] = {
        "число выборов 99 вне пределов от 0 до 6 (фактор hy)",
        "по фактору s за оба тура выбрано 3 портрета, а не 6",
        "число выборов -1 вне пределов от 0 до 6 (фактор m)",
        "дата не читается",
        "пол не указан",
    };
    for (std::size_t i = 0; i < a.leftOut.size(); ++i)
        EXPECT_EQ(LeftOutText(a.leftOut[i]), lines[i]);
    const std::vector<std::string> text = SeriesAnalysisLines(a, {.surname = "ИВАНОВ А Н"_cp});
    // Records are numbered from 0 in the data and from 1 in the text, so record 3 appears as 4.
    EXPECT_EQ(text[2], "Не учтена запись 4: " + lines[0]);

    const std::vector<SeriesRecord> none = {outside};
    const SeriesAnalysis empty = AnalyseSeries(none);
    EXPECT_TRUE(empty.examinations.empty());
    EXPECT_EQ(SeriesAnalysisLines(empty, {}).back(),
              "Не осталось ни одного пригодного исследования: анализ невозможен.");
}

// The quick checks a record passes before it is analysed say what the plain rules say, at the
// edges of each: counts that add up to 6 only with a count outside 0..6, and the date's form.
TEST(SeriesAnalysis, QuickChecksAgreeWithTheRecordRules) {
    // A case overrides some counts of an otherwise good record. left is compared only when kept is
    // false; its leading 0 is the record number, which the loop does not check.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> counts;
        std::string_view date;
        uint8_t sex;
        // Kept, or the reason with its factor and value.
        bool kept;
        LeftOutRecord left;
    };
    using R = LeftOutReason;
    // The cases reach a factor's other three counts at +1, +16 and +17 from its liked index, so
    // they depend on how the counts are laid out in a record.
    const int h = LikedIndex(H), e = LikedIndex(E), k = LikedIndex(K), m = LikedIndex(M);
    // Where several counts are outside, the first is named: 7 before -1. In 4, 3, 0, -1 only the
    // last is outside, so it is named although the total is 6. 0x7FFF and -0x7FF9 are 32767 and
    // -32761, which also add up to 6. Days run from 1 to 31 whatever the month, so 99/02/31 is
    // kept. "\xB2" is closed before the 4, which the escape would otherwise take in as another hex
    // digit.
    const Case cases[] = {
        {"a count of 6",
         {{h, 6}, {h + 1, 0}, {h + 16, 0}, {h + 17, 0}},
         "24/12/31",
         MaleSex,
         true,
         {}},
        {"7 and -1",
         {{h, 7}, {h + 1, -1}, {h + 16, 0}, {h + 17, 0}},
         "24/01/01",
         MaleSex,
         false,
         {0, R::CountOutside, H, 7}},
        {"7 in the comparative round",
         {{h, 0}, {h + 1, 0}, {h + 16, 7}, {h + 17, -1}},
         "24/01/01",
         MaleSex,
         false,
         {0, R::CountOutside, H, 7}},
        {"6 with a negative count",
         {{e, 4}, {e + 1, 3}, {e + 16, 0}, {e + 17, -1}},
         "24/01/01",
         MaleSex,
         false,
         {0, R::CountOutside, E, -1}},
        {"6 in sixteen bits",
         {{k, 0x7FFF}, {k + 1, -0x7FF9}, {k + 16, 0}, {k + 17, 0}},
         "24/01/01",
         MaleSex,
         false,
         {0, R::CountOutside, K, 0x7FFF}},
        {"a total of 7",
         {{m, 3}, {m + 1, 0}, {m + 16, 2}, {m + 17, 2}},
         "24/01/01",
         MaleSex,
         false,
         {0, R::TotalNotSix, M, 7}},
        {"a total of 5",
         {{m, 3}, {m + 1, 0}, {m + 16, 1}, {m + 17, 1}},
         "24/01/01",
         MaleSex,
         false,
         {0, R::TotalNotSix, M, 5}},
        {"the year 2000", {}, "00/01/01", FemaleSex, true, {}},
        {"the form only", {}, "99/02/31", MaleSex, true, {}},
        {"month 0", {}, "24/00/01", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"month 13", {}, "24/13/01", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"day 0", {}, "24/01/00", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"day 32", {}, "24/01/32", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"after 9", {}, "24/01/3:", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"before 0", {}, "/4/01/01", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"a letter",
         {},
         "\xB2"
         "4/01/01",
         MaleSex,
         false,
         {0, R::DateUnreadable, 0, 0}},
        {"a slash moved", {}, "2/401/01", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"dashes", {}, "24-01-01", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"too short", {}, "24/01/1", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"too long", {}, "24/01/011", MaleSex, false, {0, R::DateUnreadable, 0, 0}},
        {"no sex", {}, "24/01/01", ' ', false, {0, R::SexUnknown, 0, ' '}},
        {"the date first", {}, "24/01/32", ' ', false, {0, R::DateUnreadable, 0, 0}},
    };
    for (const Case& c : cases) {
        // Everything the case does not name stays valid, so the one fault set here is what decides
        // the result.
        SeriesRecord exam = Exam(0, c.date, Uniform(Plus), {}, c.sex);
        for (auto [index, value] : c.counts)
            exam.counts[index] = int16_t(value);
        const SeriesAnalysis a = AnalyseSeries(std::vector<SeriesRecord>{exam});
        ASSERT_EQ(a.examinations.size(), c.kept ? 1u : 0u) << c.what;
        // Kept or left out, the record must turn up in exactly one of the two lists.
        ASSERT_EQ(a.leftOut.size(), c.kept ? 0u : 1u) << c.what;
        if (c.kept)
            continue;
        EXPECT_EQ(a.leftOut[0].reason, c.left.reason) << c.what;
        EXPECT_EQ(a.leftOut[0].factor, c.left.factor) << c.what;
        EXPECT_EQ(a.leftOut[0].value, c.left.value) << c.what;
    }
}

// Each pair of the sign table once, in h: every sign is counted, the same whether the whole
// series is taken or --last takes all of it.
TEST(SeriesAnalysis, EverySignCounted) {
    // The pairs with a sum of at most 6 number 7 + 6 + … + 1 = 28. Only ten dates are available,
    // so they repeat; records sharing a date must all be kept.
    std::vector<SeriesRecord> series;
    for (int liked = 0; liked <= FactorPortraits; ++liked)
        for (int disliked = 0; liked + disliked <= FactorPortraits; ++disliked)
            series.push_back(Exam(int(series.size()), JanuaryDays[series.size() % 10],
                                  Uniform(Plus, {{H, {liked, disliked}}})));
    ASSERT_EQ(series.size(), 28u);
    // + +! +!! +!!! - -! -!! -!!! +- +-! 0
    const std::array<int, SignKinds> expected = {4, 2, 2, 1, 4, 2, 2, 1, 4, 2, 4};
    // 0 stands for no limit, 28 for a limit equal to the length of the series.
    for (int last : {0, 28}) {
        const SeriesAnalysis a = AnalyseSeries(series, last);
        ASSERT_EQ(a.examinations.size(), 28u);
        EXPECT_EQ(a.signCounts[H], expected) << last;
        // s is 3/0 in each record, so the whole count falls on "+", the first sign.
        EXPECT_EQ(a.signCounts[S][0], 28) << last;
        EXPECT_EQ(a.factorZeros[H], 4) << last;
        // Four "+-" and two "+-!": the loaded sign counts as ambivalent too.
        EXPECT_EQ(a.factorAmbivalent[H], 6) << last;
    }
    // The loop variable's source is a member of a temporary analysis, which lives until the loop
    // ends because the range is bound directly to that member.
    for (const AnalysedExamination& exam : AnalyseSeries(series).examinations) {
        const Pair pair = {exam.counts[LikedIndex(H)], exam.counts[DislikedIndex(H)]};
        EXPECT_EQ(exam.ForegroundSign(H), SignTable[pair.first][pair.second]) << exam.record;
        // The other seven factors are at Plus, so a profile's zeros and ambivalent reactions can
        // come only from h.
        EXPECT_EQ(exam.Zeros(), exam.ForegroundSign(H) == "0" ? 1 : 0) << exam.record;
        EXPECT_EQ(exam.Ambivalent(), exam.ForegroundSign(H).starts_with("+-") ? 1 : 0)
            << exam.record;
    }
}

// Two signs that a series may mix people: a record whose sex differs from the majority, and an age
// that falls while the date advances. Here record 1 is the only female one, and the age drops from
// 31 to 29 between records 1 and 2.
TEST(SeriesAnalysis, NamesakeWarnings) {
    const std::vector<SeriesRecord> series = {
        Exam(0, "24/01/01", Uniform(Plus), {}, MaleSex, 30),
        Exam(1, "24/02/01", Uniform(Plus), {}, FemaleSex, 31),
        Exam(2, "24/03/01", Uniform(Plus), {}, MaleSex, 29),
        Exam(3, "24/04/01", Uniform(Plus), {}, MaleSex, 31),
    };
    const SeriesAnalysis a = AnalyseSeries(series);
    // The mixed-sex warning comes first, the falling age second; the checks below rely on that
    // order.
    ASSERT_EQ(a.warnings.size(), 2u);
    EXPECT_EQ(Records(a.warnings[0].records), "1 ");
    EXPECT_EQ(Records(a.warnings[1].records), "1 2 ");
    EXPECT_EQ(WarningText(a.warnings[0]),
              "запись 2 другого пола, чем остальные: проверьте, что это один человек");
    EXPECT_EQ(WarningText(a.warnings[1]),
              "возраст уменьшается с датой (записи 2 и 3): проверьте, что это один человек");

    // The same found whatever the order in the file, whichever sex comes first, and in the part
    // --last keeps.
    struct Case {
        const char* what;
        std::vector<SeriesRecord> series;
        int last;
        std::string mixed, backward;
    };
    // An empty string means that the warning must not appear. With one female and two male records
    // the female one is named even though it comes first; at one against one the earliest record's
    // sex counts as the norm. The last 2 are both male with ages 29 and 31, so nothing is left to
    // warn about, while the last 3 bring record 1 back.
    const Case cases[] = {
        {"in the file's own order", series, 0, "1 ", "1 2 "},
        {"the file out of order", {series[3], series[1], series[0], series[2]}, 0, "1 ", "1 2 "},
        {"the first of the other sex",
         {Exam(0, "24/01/01", Uniform(Plus), {}, FemaleSex, 30),
          Exam(1, "24/02/01", Uniform(Plus), {}, MaleSex, 30),
          Exam(2, "24/03/01", Uniform(Plus), {}, MaleSex, 30)},
         0,
         "0 ",
         ""},
        {"a tie keeps the first's sex",
         {Exam(0, "24/01/01", Uniform(Plus), {}, FemaleSex, 30),
          Exam(1, "24/02/01", Uniform(Plus), {}, MaleSex, 30)},
         0,
         "1 ",
         ""},
        {"--last leaves the fall out", series, 2, "", ""},
        {"--last keeps the fall", series, 3, "1 ", "1 2 "},
    };
    for (const Case& c : cases) {
        const SeriesAnalysis b = AnalyseSeries(c.series, c.last);
        std::string mixed, backward;
        // The conditional picks which string to assign to. A second warning of the same kind would
        // overwrite the first, so the bound on the number of warnings is checked as well.
        for (const SeriesWarning& warning : b.warnings)
            (warning.kind == SeriesWarningKind::MixedSex ? mixed : backward) =
                Records(warning.records);
        EXPECT_EQ(mixed, c.mixed) << c.what;
        EXPECT_EQ(backward, c.backward) << c.what;
        EXPECT_LE(b.warnings.size(), 2u) << c.what;
    }
}

// The whole text of a ten-profile series with every part in it: 77 columns, and in the
// shell's glyphs every character has a place in code page 866.
TEST(SeriesAnalysis, TextFitsAndConvertsToCp866) {
    std::vector<SeriesRecord> series = TenDays(Days({{{H, P}, 6}, {{}, 4}}));
    // One female record among male ones brings in the warning line, where record 3 is shown as 4.
    series[3].sex = FemaleSex;
    // k becomes 5/0 with 0/1 in the comparative round, which still totals 6 and is a forced
    // background. As 5/0 is no zero, the tension of k stays 0 and Schk/6 is unchanged.
    series[5].counts[LikedIndex(K)] = 5;
    series[5].counts[ComparativeLikedIndex(K)] = 0;
    series[5].counts[ComparativeDislikedIndex(K)] = 1;
    // 9 is outside the limits, so this eleventh record only adds the line about a record left out.
    // Ten profiles remain, as the drive class requires.
    series.push_back(Exam(30, "24/02/01", Uniform(Plus, {{M, {9, 0}}})));
    const SeriesAnalysis a = AnalyseSeries(series);
    for (const AnalysisGlyphs& glyphs : {UnicodeGlyphs, Cp866Glyphs}) {
        const std::vector<std::string> lines =
            SeriesAnalysisLines(a, {.surname = "ИВАНОВ А Н"_cp, .glyphs = glyphs});
        std::string all;
        for (const std::string& line : lines) {
            std::u32string wide;
            // DecodeUtf8 moves pos forward itself, so the loop has no step of its own. The width
            // is counted in characters because a Cyrillic letter takes two bytes in UTF-8.
            for (std::size_t pos = 0; pos < line.size();)
                wide += DecodeUtf8(line, pos);
            EXPECT_LE(wide.size(), 77u) << line;
            all += line + "\n";
        }
        EXPECT_NE(all.find("Латентная пропорция: Ss/6 : Schk/6 : P/0 : C/0"), std::string::npos);
        EXPECT_NE(all.find("Класс влечений: Ss/6, Schk/6, опасный класс"), std::string::npos);
        EXPECT_NE(all.find("Не учтена запись 31"), std::string::npos);
        EXPECT_NE(all.find("Внимание: запись 4 другого пола"), std::string::npos);
        // The glyph sets are told apart by their infinity sign, and only the shell's set has to
        // convert. A "?" stands for a character without a place in the code page, so the check
        // works only as long as the text itself contains no question mark.
        if (glyphs.infinity == Cp866Glyphs.infinity) {
            EXPECT_EQ(Utf8ToCp866(all).find('?'), std::string::npos) << all;
        }
    }
}

} // namespace
