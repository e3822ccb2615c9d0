// The staged text bases and description: CP866 with CR LF, lines the viewer shows whole,
// no Latin look-alike letters inside Russian words, and a section for every profession key.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866.h"
#include "common/factors.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "method/text_base.h"
#include "presenter/series_layout.h"
#include "tests/data/staged_texts.h"

namespace {

constexpr const char* ShippedTexts[] = {"tav1.txt", "tav.txt", "tav.doc"};
// The viewer's window shows 78 columns; the texts keep a margin inside it.
constexpr std::size_t TextWidth = 76;

std::vector<std::string> SplitCrLf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.emplace_back(bytes.substr(start, end - start));
    return lines;
}

bool IsCyrillicByte(uint8_t byte) {
    return (byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7);
}

bool IsLatinByte(uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

} // namespace

TEST(ShippedTexts, AreCp866LinesEndedByCrLfAndFitTheViewer) {
    for (const char* name : ShippedTexts) {
        SCOPED_TRACE(name);
        std::string bytes = StagedBytes(name);
        ASSERT_GT(bytes.size(), 1000u);
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        int line = 1;
        std::size_t width = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            auto byte = uint8_t(bytes[i]);
            if (byte == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    << "lone CR, line " << line;
                continue;
            }
            if (byte == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF, line " << line;
                ++line;
                width = 0;
                continue;
            }
            // Control codes (Ctrl-Z would end the text early), DEL and the invisible 0xFF.
            ASSERT_FALSE(byte < 32 || byte == 127 || byte == 0xFF)
                << "byte " << int(byte) << ", line " << line;
            ASSERT_LE(++width, TextWidth) << "line " << line;
        }
    }
}

TEST(ShippedTexts, NoWordMixesLatinAndCyrillicLetters) {
    for (const char* name : ShippedTexts) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines = SplitCrLf(StagedBytes(name));
        for (std::size_t n = 0; n < lines.size(); ++n) {
            bool latin = false, cyrillic = false;
            for (std::size_t i = 0; i <= lines[n].size(); ++i) {
                auto byte = i < lines[n].size() ? uint8_t(lines[n][i]) : uint8_t(' ');
                if (IsLatinByte(byte) || IsCyrillicByte(byte)) {
                    latin = latin || IsLatinByte(byte);
                    cyrillic = cyrillic || IsCyrillicByte(byte);
                    continue;
                }
                EXPECT_FALSE(latin && cyrillic)
                    << "line " << n + 1 << ": " << Cp866ToUtf8(lines[n]);
                latin = cyrillic = false;
            }
        }
    }
}

// Every key the key selection can ask for, and "00." for a profile without a strong reaction.
TEST(ProfessionBase, EveryKeyHasOneSectionWithAShortForm) {
    constexpr const char* Keys[] = {"00.", "h+.", "h-.", "s+.", "s-.", "e+.", "e-.", "hy+.", "hy-.",
                                    "k+.", "k-.", "p+.", "p-.", "d+.", "d-.", "m+.", "m-."};
    CopyStaged("tav1.txt");
    TextReader base;
    ASSERT_EQ(OpenTextFile(base, "tav1.txt"), IoOk);
    for (const char* key : Keys) {
        SCOPED_TRACE(key);
        auto sectionLines = [&](bool full) {
            std::string out;
            PrintKeyedSections(base, out, key, full);
            std::vector<std::string> lines = SplitCrLf(out);
            std::erase_if(lines, [](const std::string& l) {
                return l.find_first_not_of(' ') == std::string::npos;
            });
            return lines;
        };
        std::vector<std::string> full = sectionLines(true);
        std::vector<std::string> brief = sectionLines(false);
        // Each section opens with the key's own heading, "   h+   ...", and only one does.
        std::string heading = "   " + std::string(key, std::string_view(key).size() - 1) + " ";
        ASSERT_GE(full.size(), 5u);
        EXPECT_EQ(full.front().rfind(heading, 0), 0u) << Cp866ToUtf8(full.front());
        EXPECT_EQ(std::count_if(full.begin(), full.end(),
                                [&](const std::string& l) { return l.rfind(heading, 0) == 0; }),
                  1);
        ASSERT_FALSE(brief.empty());
        EXPECT_EQ(brief.front(), full.front());
        EXPECT_LT(brief.size(), full.size());
    }
}

// Wording the texts gave up: overclaims, predictions from one profile, faulty Russian, and
// words other than the ones the screens use ("исследование", "амбивалентная").
TEST(ShippedTexts, KeepNoneOfTheWordingTheyGaveUp) {
    constexpr std::string_view GivenUp[] = {"Подходит работа",
                                            "Такой человек",
                                            "любой ценой",
                                            "непредсказуем",
                                            "Возможна резкость и невнимание",
                                            "человеколюбив",
                                            "работа, которая судит",
                                            "работа с живым",
                                            "руководство крупными",
                                            "\"я\"",
                                            "обследовани",
                                            "двойственн",
                                            "По методу этой реакции",
                                            "по методу профессия",
                                            "самопоказ",
                                            "вопрос \"Я\" сейчас стоит",
                                            "строгий отказ от",
                                            "отвергается или подавлена",
                                            "Сильный этический контроль",
                                            "постоянная неудовлетворенность",
                                            "о которых потом жалеют",
                                            "а обращается внутрь",
                                            "с подавленностью",
                                            "собирает обе программы"};
    for (const char* name : ShippedTexts) {
        SCOPED_TRACE(name);
        std::string text = Cp866ToUtf8(StagedBytes(name));
        for (std::string_view phrase : GivenUp)
            EXPECT_EQ(text.find(phrase), std::string::npos) << phrase;
    }
}

// What a reader of the method expects each base to name: hatred and revenge among the
// affects of e-, negation and repression as the defences of k-.
TEST(ShippedTexts, NameTheCoreOfEachReading) {
    struct Probe {
        const char* base;
        std::string_view phrase;
    };
    constexpr Probe Probes[] = {{"tav1.txt", "ненавист"},
                                {"tav1.txt", "отомстить"},
                                {"tav1.txt", "ценимый обществом выход"},
                                {"tav1.txt", "отрицаются или вытесняются"},
                                {"tav.txt", "ненавист"},
                                {"tav.txt", "мстительность"},
                                {"tav.txt", "Отрицание и вытеснение"}};
    for (const Probe& probe : Probes)
        EXPECT_NE(Cp866ToUtf8(StagedBytes(probe.base)).find(probe.phrase), std::string::npos)
            << probe.base << ": " << probe.phrase;
}

// The description's table of the factor at every series position is the presenter's own.
TEST(ProgramDescription, PortraitTableMatchesTheSeriesLayout) {
    std::vector<std::string> lines = SplitCrLf(StagedBytes("tav.doc"));
    for (int series = 0; series < SeriesCount; ++series) {
        std::string label = "     серия " + std::to_string(series + 1) + ":";
        auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return Cp866ToUtf8(line).starts_with(label);
        });
        ASSERT_NE(row, lines.end()) << label;
        std::istringstream names(Cp866ToUtf8(*row).substr(label.size()));
        for (int position = 0; position < SeriesPortraits; ++position) {
            std::string name;
            names >> name;
            EXPECT_EQ(name, FactorNames[SeriesLayout[series][position] - 1])
                << label << " place " << position + 1;
        }
    }
}
