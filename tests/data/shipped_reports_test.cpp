// Reports written from the shipped text bases: every single-round reaction of every factor
// gets interpretation text, and the psychoanalysis base reads each vector exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866.h"
#include "common/factors.h"
#include "formats/choice_count_file.h"
#include "method/profile_chart.h"
#include "method/report.h"
#include "method/sign_table.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "tests/data/staged_texts.h"

namespace {

struct Pair {
    int liked = 0;
    int disliked = 0;
};
using MainRound = std::array<Pair, FactorCount>;

// A factor has one portrait per series: in one round liked + disliked is at most 6.
std::vector<Pair> SingleRoundPairs() {
    std::vector<Pair> pairs;
    for (int liked = 0; liked <= 6; ++liked)
        for (int disliked = 0; liked + disliked <= 6; ++disliked)
            pairs.push_back({liked, disliked});
    return pairs;
}

// One pair for each sign a single round can give, in table order.
std::vector<Pair> OnePairPerSign() {
    std::vector<Pair> pairs;
    std::set<std::string_view> seen;
    for (Pair pair : SingleRoundPairs())
        if (seen.insert(LookUpSign(pair.liked, pair.disliked)).second)
            pairs.push_back(pair);
    return pairs;
}

std::string_view SignOf(Pair pair) {
    return LookUpSign(pair.liked, pair.disliked);
}

// The comparative round takes the portraits the main round left, half liked.
ChoiceCounts CountsOf(const MainRound& main) {
    ChoiceCounts counts = {};
    for (int f = 0; f < FactorCount; ++f) {
        int rest = 6 - main[f].liked - main[f].disliked;
        counts[2 * f] = int16_t(main[f].liked);
        counts[2 * f + 1] = int16_t(main[f].disliked);
        counts[16 + 2 * f] = int16_t(rest / 2);
        counts[17 + 2 * f] = int16_t(rest - rest / 2);
    }
    return counts;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.push_back(Cp866ToUtf8(text.substr(start, end - start)));
    return lines;
}

// The report's lines after its header and main chart, without the second-plan chart.
std::vector<std::string> InterpretationOf(const ChoiceCounts& counts) {
    std::string report = ReadFileBytes(ReportFileName);
    std::vector<std::string> lines = Lines(report);
    std::vector<std::string> mainChart = Lines(ProfileChartText(MainProfile(counts)));
    std::vector<std::string> secondChart = Lines(ProfileChartText(SecondPlanCounts(counts)));
    secondChart.insert(secondChart.begin(), "  Второй план:");
    constexpr std::size_t HeaderLines = 6;
    if (lines.size() < HeaderLines + mainChart.size())
        return {};
    lines.erase(lines.begin(), lines.begin() + HeaderLines + mainChart.size());
    auto second = std::search(lines.begin(), lines.end(), secondChart.begin(), secondChart.end());
    if (second != lines.end())
        lines.erase(second, second + std::ptrdiff_t(secondChart.size()));
    return lines;
}

bool HasText(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(' ') != std::string::npos;
    });
}

std::vector<std::string> WriteReport(const MainRound& main, bool profession) {
    ExamState.ProfessionMode = profession;
    ExamState.SecondPlan = false;
    ExamState.Current.date.Assign("94/03/11");
    ExamState.Current.surname.Assign(Utf8ToCp866("ИВАНОВ А Н"));
    ExamState.Current.sex = 0x8C;
    ExamState.Current.age = 34;
    ChoiceCounts counts = CountsOf(main);
    EXPECT_EQ(WriteChoiceCountFile(counts), IoOk);
    EXPECT_TRUE(BuildCurrentReport());
    return InterpretationOf(counts);
}

std::string Describe(const MainRound& main) {
    std::string text;
    for (int f = 0; f < FactorCount; ++f)
        text += std::string(FactorNames[f]) + std::to_string(main[f].liked) + "/" +
                std::to_string(main[f].disliked) + "(" + std::string(SignOf(main[f])) + ") ";
    return text;
}

// A sign of the text bases' four kinds: +, -, +- or 0, whatever its "!".
std::string KindOf(std::string_view sign) {
    if (sign.starts_with("+-"))
        return "+-";
    return std::string(sign.substr(0, 1));
}

// The heading of the loaded-reaction note that a sign calls for, or empty: it names the
// reaction as the profile shows it, with every "!".
std::string LoadedNote(int factor, std::string_view sign) {
    if (sign.find('!') == std::string_view::npos)
        return {};
    return "   Нагруженная реакция " + std::string(FactorNames[factor]) + std::string(sign);
}

struct VectorHeading {
    const char* prefix;
    int first;
};
constexpr VectorHeading VectorHeadings[] = {
    {"   Вектор S (", 0}, {"   Вектор P (", 2}, {"   Вектор Sch (", 4}, {"   Вектор C (", 6}};

// Ambivalent reactions alone give the key selection no candidate.
bool OnlyAmbivalentIsStrong(Pair pair) {
    return SignOf(pair) == "+-" && std::max(pair.liked, pair.disliked) >= 3;
}

} // namespace

TEST(ShippedReports, EverySingleRoundReactionOfEveryFactorGetsText) {
    CopyStaged("tav1.txt");
    CopyStaged("tav.txt");
    for (bool profession : {true, false}) {
        for (int f = 0; f < FactorCount; ++f) {
            for (Pair pair : SingleRoundPairs()) {
                // The profession keys are one-sided: a profile whose only strong reactions
                // are ambivalent (3/3, say) has no key, and its report is the chart alone.
                if (profession && OnlyAmbivalentIsStrong(pair))
                    continue;
                MainRound main;
                main.fill({1, 1});
                main[f] = pair;
                EXPECT_TRUE(HasText(WriteReport(main, profession)))
                    << (profession ? "profession: " : "psychoanalysis: ") << Describe(main);
            }
        }
    }
}

TEST(ShippedReports, PsychoanalysisReadsEachVectorOnceAndEveryLoadedReaction) {
    CopyStaged("tav.txt");
    for (Pair first : OnePairPerSign()) {
        for (Pair second : OnePairPerSign()) {
            // Every vector gets the same two signs, so each pair of signs meets all four.
            MainRound main;
            for (int f = 0; f < FactorCount; ++f)
                main[f] = f % 2 == 0 ? first : second;
            SCOPED_TRACE(Describe(main));
            std::vector<std::string> lines = WriteReport(main, false);
            for (const VectorHeading& vector : VectorHeadings) {
                std::vector<std::string> headings;
                std::copy_if(lines.begin(), lines.end(), std::back_inserter(headings),
                             [&](const std::string& l) { return l.starts_with(vector.prefix); });
                ASSERT_EQ(headings.size(), 1u) << vector.prefix;
                std::string signs = std::string(FactorNames[vector.first]) +
                                    KindOf(SignOf(main[vector.first])) + " " +
                                    std::string(FactorNames[vector.first + 1]) +
                                    KindOf(SignOf(main[vector.first + 1]));
                EXPECT_TRUE(headings.front().ends_with("  " + signs)) << headings.front();
            }
            std::set<std::string> expected, found;
            for (int f = 0; f < FactorCount; ++f)
                if (std::string note = LoadedNote(f, SignOf(main[f])); !note.empty())
                    expected.insert(note);
            for (const std::string& line : lines)
                if (line.starts_with("   Нагруженная реакция "))
                    found.insert(line);
            EXPECT_EQ(found, expected);
        }
    }
}

// The first line of a text: a profession key's heading ("   h+   ", "   00   "), a vector's
// or a loaded reaction's heading, or the all-open profile's.
bool IsTextHeading(const std::string& line) {
    for (std::string_view start :
         {"   00 ", "   Вектор ", "   Нагруженная реакция ", "   ВСЕ РЕАКЦИИ ОТКРЫТЫЕ"})
        if (line.starts_with(start))
            return true;
    for (std::string_view name : FactorNames)
        for (const char* sign : {"+ ", "- "})
            if (line.starts_with("   " + std::string(name) + sign))
                return true;
    return false;
}

std::string Squeezed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        for (char c : line + " ")
            if (c != ' ' || (!out.empty() && out.back() != ' '))
                out += c;
    return out;
}

// Quiet, loaded and self-directed profiles, read by either method: the report says whom it
// is for, and how to read it, before its first text; the profession method says once that
// heavily loaded reactions call for a talk before any advice on work, and the psychoanalysis
// method asks gently about mood and losses where aggression turns inward or contact is lost.
TEST(ShippedReports, TheCautionComesBeforeTheFirstText) {
    CopyStaged("tav1.txt");
    CopyStaged("tav.txt");
    auto profile = [](std::initializer_list<std::pair<int, Pair>> reactions) {
        MainRound main;
        main.fill({1, 1});
        for (auto [factor, pair] : reactions)
            main[std::size_t(factor)] = pair;
        return main;
    };
    struct Case {
        const char* what;
        MainRound main;
        std::string_view said;
    };
    const std::string_view premature = "выводы о работе преждевременны";
    const std::string_view askGently = "бережно расспросить о настроении и недавних утратах";
    const Case cases[] = {
        {"quiet", profile({{0, {2, 1}}, {3, {2, 0}}, {4, {0, 2}}, {6, {2, 2}}}), {}},
        {"all open", profile({}), "формальном отношении к заданию"},
        {"loaded", profile({{0, {6, 0}}, {2, {0, 5}}, {5, {3, 0}}}), premature},
        {"self-directed", profile({{1, {0, 5}}, {6, {0, 3}}, {7, {0, 5}}}), askGently},
    };
    for (const Case& c : cases) {
        for (bool profession : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (profession ? ", profession" : ", psychoanalysis"));
            std::vector<std::string> lines = WriteReport(c.main, profession);
            auto first = std::find_if(lines.begin(), lines.end(), IsTextHeading);
            ASSERT_NE(first, lines.end());
            auto caution = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.starts_with("   Для психолога.");
            });
            EXPECT_LT(caution, first);
            const std::string before = Squeezed({lines.begin(), first});
            const std::string all = Squeezed(lines);
            if (profession) {
                // The reading note precedes the first keyed text, once.
                auto isNote = [](const std::string& l) {
                    return l.starts_with("   Как читать эти тексты.");
                };
                auto keyed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                    return IsTextHeading(l) && !l.starts_with("   00 ");
                });
                EXPECT_LE(std::count_if(lines.begin(), lines.end(), isNote), 1);
                EXPECT_EQ(std::find_if(keyed, lines.end(), isNote), lines.end());
                if (c.said == premature) {
                    EXPECT_NE(before.find(premature), std::string::npos) << before;
                }
            } else if (!c.said.empty() && c.said != premature) {
                EXPECT_NE(all.find(c.said), std::string::npos) << all;
            }
        }
    }
}

// A base saved by an editor reads as the shipped one: with LF line ends, as UTF-8, as UTF-8
// with its byte-order mark; every report is the same, byte for byte, and finds its texts.
TEST(ShippedReports, AnEditorsLineEndsAndUtf8GiveTheSameReport) {
    MainRound main;
    main.fill({1, 1});
    main[0] = {5, 0}; // h+!!
    main[2] = {0, 4}; // e-!
    main[5] = {4, 2}; // p+-!
    for (bool profession : {true, false}) {
        const char* name = profession ? "tav1.txt" : "tav.txt";
        SCOPED_TRACE(name);
        const std::string shipped = StagedBytes(name);
        std::string lf = shipped;
        for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
            lf.erase(at, 1);
        const std::string utf8 = Cp866ToUtf8(shipped);
        const std::string forms[] = {shipped, lf, utf8, "\xEF\xBB\xBF" + Cp866ToUtf8(lf)};
        std::string first;
        for (const std::string& form : forms) {
            WriteFileBytes(name, form);
            std::vector<std::string> lines = WriteReport(main, profession);
            EXPECT_TRUE(HasText(lines));
            for (const std::string& line : lines)
                EXPECT_EQ(line.find("НЕТ ТЕКСТА"), std::string::npos) << line;
            std::string report = ReadFileBytes(ReportFileName);
            if (first.empty())
                first = report;
            EXPECT_EQ(first, report);
        }
    }
}
