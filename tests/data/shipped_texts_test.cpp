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

// Reads the staged copies through StagedBytes and checks them on two levels: raw CP866 bytes for
// line ends, control codes, width and mixed alphabets, and decoded UTF-8 for wording. SplitCrLf
// cuts bytes into lines; WordsOf picks the text below a key line and passes it through Squeezed,
// and Occurrences counts a phrase in the result. The profession base is also copied to the working
// directory, opened there and printed with PrintKeyedSections, so its sections are judged as the
// program prints them. The table of portraits in the description is compared with SeriesLayout and
// FactorNames.
constexpr const char* ShippedTexts[] = {"tav1.txt", "tav.txt", "tav.doc"};
// The viewer's window shows 78 columns; the texts keep a margin inside it.
constexpr std::size_t TextWidth = 76;

// A line counts only once its CR LF is found: "a\r\nb" gives just "a", and empty input gives no
// lines. A final CR LF adds no empty line behind it, while an empty line in the middle is kept, so
// index n is always line n + 1 of the file.
std::vector<std::string> SplitCrLf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The condition sets end before the body or the step reads it. "a\r\nbc\r\n" gives start 0,
    // end 1, then start 3, end 5, then start 7, where the search finds nothing and the loop ends.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.emplace_back(bytes.substr(start, end - start));
    return lines;
}

// In CP866 the Russian letters lie in two ranges with the box-drawing characters 0xB0 to 0xDF
// between them, so one range test would not do. The parameter is unsigned: a plain char may be
// negative and would miss both ranges.
bool IsCyrillicByte(uint8_t byte) {
    return (byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7);
}

// Only the 52 ASCII letters count. Digits, signs and hyphens belong to neither alphabet, so they
// end a word in the test for mixed letters.
bool IsLatinByte(uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Words as one line of UTF-8, single spaces, so that a phrase is found across a line break.
std::string Squeezed(std::string_view text) {
    // A blank is added only behind a character that is not one, so leading blanks vanish and runs
    // shrink to one: "  a \n b\n" becomes "a b ", with one blank left at the end. Going byte by
    // byte is right for UTF-8, since the bytes of a multi-byte letter are all above 0x7F and never
    // equal a space or line feed.
    std::string out;
    for (char c : text) {
        bool space = c == ' ' || c == '\n';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// The words of a staged file, or of the sections a key line heads (its "*" left off): a
// section follows its run of key lines, and several runs may hold the same key line.
std::string WordsOf(const char* name, const char* keyLine) {
    std::string text;
    // True while the line before was a key line. It tells a further key line of the same run from
    // the first one of a new run.
    bool inRun = false;
    // With nullptr the text is selected from the start and the key branch below is never entered,
    // so lines with "*" are taken as text too. With a key, whatever stands before the first key
    // line belongs to no section.
    bool selected = keyLine == nullptr;
    for (const std::string& raw : SplitCrLf(StagedBytes(name))) {
        std::string line = Cp866ToUtf8(raw);
        if (keyLine != nullptr && line.starts_with('*')) {
            // The first key line of a run decides afresh, and later ones can only add. For "a",
            // the lines "*a", "*b", "text" select the text, since "*b" keeps what "*a" set; a "*c"
            // after that text ends the selection. The whole line is compared, so one key out of a
            // line of several selects nothing.
            selected = (inRun && selected) || line.substr(1) == keyLine;
            inRun = true;
            continue;
        }
        inRun = false;
        // A leading "&" is left off so that it does not stand inside a phrase that runs on from
        // the line before, and the line feed keeps the last word of one line apart from the first
        // of the next.
        if (selected)
            text.append(line.starts_with('&') ? line.substr(1) : line).append("\n");
    }
    return Squeezed(text);
}

// The search moves on by one byte after a hit, so overlapping hits count: "aa" is found twice in
// "aaa". The comparison is exact, including the case of letters, and a phrase that is absent gives
// 0.
int Occurrences(std::string_view text, std::string_view phrase) {
    int count = 0;
    for (std::size_t at = text.find(phrase); at != std::string_view::npos;
         at = text.find(phrase, at + 1))
        ++count;
    return count;
}

} // namespace

// Walks the raw bytes instead of using SplitCrLf, which would leave a lone CR or LF hidden inside
// a line. The checks are fatal, so the first bad byte ends the whole test, including the files
// that follow.
TEST(ShippedTexts, AreCp866LinesEndedByCrLfAndFitTheViewer) {
    for (const char* name : ShippedTexts) {
        SCOPED_TRACE(name);
        std::string bytes = StagedBytes(name);
        // Must come before the next check: with fewer than two bytes, size() - 2 would wrap round
        // and substr would throw.
        ASSERT_GT(bytes.size(), 1000u);
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        int line = 1;
        std::size_t width = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Without the cast a Cyrillic byte would be negative where char is signed, and would
            // then count as a control code below 32.
            auto byte = uint8_t(bytes[i]);
            if (byte == '\r') {
                // The bound is tested first, because a CR in the last place has no byte behind it.
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    << "lone CR, line " << line;
                // CR leaves here before the check for control codes, which would refuse it as 13 <
                // 32, and before it could add to the width.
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
            // The macro evaluates its argument once, so each byte adds one to the width. One CP866
            // byte takes one column and tabs are already refused, so the byte count is the width
            // on screen: 76 pass, the 77th fails.
            ASSERT_LE(++width, TextWidth) << "line " << line;
        }
    }
}

// A word is an unbroken run of letters, so "h-фактор" is two words and passes, while a Russian
// word with a Latin "a" in it fails. The check is not fatal: one run lists the offending words of
// all the files.
TEST(ShippedTexts, NoWordMixesLatinAndCyrillicLetters) {
    for (const char* name : ShippedTexts) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines = SplitCrLf(StagedBytes(name));
        for (std::size_t n = 0; n < lines.size(); ++n) {
            bool latin = false, cyrillic = false;
            // Goes one step past the end, where a space stands in for the next byte. Otherwise a
            // word that ends its line would never reach the check, which is made at the separator
            // behind a word.
            for (std::size_t i = 0; i <= lines[n].size(); ++i) {
                auto byte = i < lines[n].size() ? uint8_t(lines[n][i]) : uint8_t(' ');
                if (IsLatinByte(byte) || IsCyrillicByte(byte)) {
                    latin = latin || IsLatinByte(byte);
                    cyrillic = cyrillic || IsCyrillicByte(byte);
                    continue;
                }
                EXPECT_FALSE(latin && cyrillic)
                    << "line " << n + 1 << ": " << Cp866ToUtf8(lines[n]);
                // Forgets the word just judged. Without this a Latin word followed by a Russian
                // one would look like one mixed word.
                latin = cyrillic = false;
            }
        }
    }
}

// Every key the key selection can ask for, and "00." for a profile without a strong reaction.
TEST(ProfessionBase, EveryKeyHasOneSectionWithAShortForm) {
    // The dot belongs to the key as PrintKeyedSections takes it, but not to the heading printed in
    // the text, which is why the heading below is built without the last character.
    constexpr const char* Keys[] = {"00.", "h+.", "h-.", "s+.", "s-.", "e+.", "e-.", "hy+.", "hy-.",
                                    "k+.", "k-.", "p+.", "p-.", "d+.", "d-.", "m+.", "m-."};
    // The base is opened by its bare name, so the copy has to be in the working directory first.
    CopyStaged("tav1.txt");
    TextReader base;
    ASSERT_EQ(OpenTextFile(base, "tav1.txt"), IoOk);
    for (const char* key : Keys) {
        SCOPED_TRACE(key);
        // Prints one key's sections into a string and cuts it into lines. The result is still
        // CP866, so it is decoded wherever it is compared with Russian text.
        auto sectionLines = [&](bool full) {
            std::string out;
            PrintKeyedSections(base, out, key, full);
            std::vector<std::string> lines = SplitCrLf(out);
            // Lines that are empty or hold only spaces go, so that front() is the first line with
            // words and the sizes compared below count text alone.
            std::erase_if(lines, [](const std::string& l) {
                return l.find_first_not_of(' ') == std::string::npos;
            });
            return lines;
        };
        std::vector<std::string> full = sectionLines(true);
        std::vector<std::string> brief = sectionLines(false);
        // The full text opens with the caution, then the key's own heading, "   h+   ...",
        // which only one line has; the short text opens with the heading.
        std::string heading = "   " + std::string(key, std::string_view(key).size() - 1) + " ";
        // Fatal, because front() of an empty vector is undefined.
        ASSERT_GE(full.size(), 5u);
        EXPECT_TRUE(Cp866ToUtf8(full.front()).starts_with("   Для психолога."))
            << Cp866ToUtf8(full.front());
        // For "h+." the heading is "   h+ ". Its closing space keeps a longer reaction such as
        // "h+-" from matching, and rfind from position 0 looks at the start of the line only. The
        // heading is plain ASCII, so it can be compared with undecoded lines.
        EXPECT_EQ(std::count_if(full.begin(), full.end(),
                                [&](const std::string& l) { return l.rfind(heading, 0) == 0; }),
                  1);
        ASSERT_FALSE(brief.empty());
        EXPECT_EQ(brief.front().rfind(heading, 0), 0u) << Cp866ToUtf8(brief.front());
        EXPECT_LT(brief.size(), full.size());
        // Plus and minus keys offer work with one measure of certainty.
        std::string briefText;
        // The lines are joined before the search, since the phrase may be broken across two of
        // them; Squeezed then turns the break into a space.
        for (const std::string& line : brief)
            briefText += Cp866ToUtf8(line) + "\n";
        // The string_view makes this a comparison of characters; two char pointers would be
        // compared by address.
        if (std::string_view(key) != "00.") {
            EXPECT_NE(Squeezed(briefText).find("Может подойти"), std::string::npos);
        }
    }
}

// Wording the texts gave up: overclaims, predictions from one profile, faulty Russian, and
// words other than the ones the screens use ("исследование", "амбивалентная").
TEST(ShippedTexts, KeepNoneOfTheWordingTheyGaveUp) {
    // Several entries are stems without an ending, so that one entry catches the inflected forms:
    // "обследовани" is found in both "обследование" and "обследования". The search heeds upper and
    // lower case.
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
                                            "собирает обе программы",
                                            "мстительность",
                                            "Контроль над аффектами сейчас ослаблен",
                                            "Этой реакции соответствует",
                                            "напряжена сильнее",
                                            "Обычно это благоприятное",
                                            "без сильной зависимости",
                                            "иметь и быть всем",
                                            "Спор доброго и злого",
                                            "для него пока",
                                            "при случае повторить",
                                            "не прожитая в болезненной форме",
                                            "стоит немалых внутренних сил",
                                            "Судить по нему о профессиональных",
                                            "сам не уверен",
                                            "при небольшой готовности",
                                            "превосходить возможности",
                                            "в старом разочаровались"};
    for (const char* name : ShippedTexts) {
        SCOPED_TRACE(name);
        std::string text = Cp866ToUtf8(StagedBytes(name));
        for (std::string_view phrase : GivenUp)
            EXPECT_EQ(text.find(phrase), std::string::npos) << phrase;
    }
}

// The key line of the profession base's section that serves every key.
constexpr const char* EveryProfessionKey =
    "h+. h-. s+. s-. e+. e-. hy+. hy-. k+. k-. p+. p-. d+. d-. m+. m-.";
constexpr const char* AllOpen = "h0.s0.e0.hy0.k0.p0.d0.m0.";
// Shared by the probes of both bases, so rewording it in one section alone makes that section's
// probe fail.
constexpr const char* AskGently = "бережно расспросить о настроении и недавних утратах";

// What each section must say, or must not, and how often: the core of each reading (hatred
// and revenge only at e-!! and above, repression for k-), hedges where one profile says
// little, the caution before the texts, the prompt to ask where aggression turns inward or
// contact is lost, and the description's rules for giving the report. A section is named by
// its key line; nullptr stands for the whole file.
TEST(ShippedTexts, SayWhatEachSectionMustAndNoMore) {
    // The section has three forms: nullptr for the whole file, "" for a bare "*" line, and
    // otherwise the complete key line behind the "*". The number is an exact count, so 1 also
    // refuses a second mention and 0 forbids the phrase.
    struct Probe {
        const char* base;
        const char* section;
        std::string_view phrase;
        int times;
    };
    // Phrases are matched against squeezed text, so they are written with single spaces, and case
    // counts: "Сейчас, возможно" and "сейчас, возможно" are different probes.
    constexpr Probe Probes[] = {
        {"tav1.txt", "e-.", "по-видимому, накоплено напряжение сильных чувств", 1},
        {"tav1.txt", "e-.", "контроль над чувствами при нем может быть ослаблен", 1},
        {"tav1.txt", "e-.", "ценимый обществом выход", 1},
        {"tav1.txt", "e-.", "ненавист", 0},
        {"tav1.txt", "e-.", "не приговор характеру", 1},
        {"tav.txt", "e-.hy+.", "по-видимому, накоплено напряжение сильных чувств", 1},
        {"tav.txt", "e-.hy+.", "Контроль над чувствами может быть ослаблен", 1},
        {"tav.txt", "e-.hy+.", "возможн", 0},
        {"tav.txt", "e-.hy0.", "Контроль над чувствами может быть ослаблен", 1},
        {"tav.txt", "e-.hy-.", "по-видимому, накоплено напряжение сильных чувств", 1},
        {"tav.txt", "e-.hy+-.", "по-видимому, накоплено напряжение сильных чувств", 1},
        {"tav.txt", "e-.hy+-.", "ненавист", 0},
        {"tav.txt", "e-!.", "ненавист", 0},
        {"tav.txt", "e-!!.", "возможно, есть ненависть и желание отомстить", 1},
        {"tav.txt", "e-!!!.", "возможно, есть ненависть и желание отомстить", 1},
        {"tav1.txt", EveryProfessionKey, "выводы о работе преждевременны", 1},
        {"tav1.txt", EveryProfessionKey, "беседа о его самочувствии", 1},
        {"tav1.txt", EveryProfessionKey, "Для психолога.", 1},
        {"tav1.txt", EveryProfessionKey, "Второй план - не комплементарный профиль", 1},
        {"tav1.txt", "00.", "Для психолога.", 1},
        {"tav1.txt", "00.", "тексты по нему - лишь осторожные предположения", 1},
        {"tav1.txt", "00.", "по возможности повторить", 1},
        {"tav.txt", "", "Для психолога.", 1},
        {"tav.txt", "", "выражена слабо", 1},
        {"tav1.txt", "s-.", "возможны мягкость", 1},
        {"tav1.txt", "s-.", "Возможны самоупреки, готовность жертвовать собой", 1},
        {"tav1.txt", "s-.", AskGently, 1},
        {"tav1.txt", "m-.", AskGently, 1},
        {"tav.txt", "h+.s-.", "готовность жертвовать собой, самоупреки", 1},
        {"tav.txt", "s-!.", AskGently, 0},
        {"tav.txt", "s-!!.", AskGently, 1},
        {"tav.txt", "s-!!!.", AskGently, 1},
        {"tav.txt", "m-!!.", AskGently, 1},
        {"tav.txt", "m-!!!.", AskGently, 1},
        {"tav.txt", "d-.m-.", AskGently, 1},
        {"tav.txt", "d-!!.m-!.", AskGently, 1},
        {"tav.txt", AllOpen, "при усталости", 1},
        {"tav.txt", AllOpen, "формальном отношении к заданию", 1},
        {"tav.txt", "k+.p-.", "Сейчас, возможно", 1},
        {"tav.txt", "d+.m-.", "сейчас, возможно", 1},
        {"tav.txt", "k-.p+.", "сейчас, возможно", 1},
        {"tav.txt", "d+-.m+-.", "Сейчас, возможно", 1},
        {"tav.txt", "e+.hy0.", "угрызениями совести", 1},
        {"tav.txt", "e+.hy0.", "фобий", 1},
        {"tav.txt", "d-!.", "могут даваться трудно", 1},
        {"tav.txt", "s+-!.", "эта борьба утомляет", 1},
        {"tav.txt", "k+.p+.", "иметь всё и быть всем", 1},
        {"tav.txt", "e0.hy0.", "нечего сдерживать", 1},
        {"tav.txt", "e+-!.", "Спор добрых и злых чувств", 1},
        {"tav.txt", "k-.p0.", "вытесняются", 1},
        {"tav.txt", "k-!.", "Отрицание и вытеснение", 1},
        {"tav1.txt", "k-.", "отрицаются или вытесняются", 1},
        {"tav.doc", nullptr, "не экспериментальный комплементарный профиль", 1},
        {"tav.doc", nullptr, "появляются в нем сами собой", 1},
        {"tav.doc", nullptr, "не уговаривая продолжать", 1},
        {"tav.doc", nullptr, "провести заново в другой день", 1},
        {"tav.doc", nullptr, "только с согласия", 1},
        {"tav.doc", nullptr, "кто изображен на портретах", 1},
        {"tav.doc", nullptr, "работодателю", 1},
        {"tav.doc", nullptr, "решений об отборе", 1},
        {"tav.doc", nullptr, "кризисную службу", 1},
        {"tav.doc", nullptr, "не проявилась болезненным симптомом", 1},
    };
    for (const Probe& probe : Probes) {
        std::string words = WordsOf(probe.base, probe.section);
        EXPECT_EQ(Occurrences(words, probe.phrase), probe.times)
            << probe.base << " *" << (probe.section ? probe.section : "(whole file)") << ": "
            << probe.phrase << "\n"
            << words;
    }
}

// The description's table of the factor at every series position is the presenter's own.
TEST(ProgramDescription, PortraitTableMatchesTheSeriesLayout) {
    std::vector<std::string> lines = SplitCrLf(StagedBytes("tav.doc"));
    // The loop counts from 0 and the table from 1, so series 0 looks for "серия 1:". The colon
    // keeps a label from matching a longer number.
    for (int series = 0; series < SeriesCount; ++series) {
        std::string label = "     серия " + std::to_string(series + 1) + ":";
        auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return Cp866ToUtf8(line).starts_with(label);
        });
        // Fatal, because the row is dereferenced right after.
        ASSERT_NE(row, lines.end()) << label;
        // The label is measured in UTF-8 bytes, so the row must be decoded before it is cut: "
        // серия 1:" takes 18 bytes in UTF-8 but 13 in CP866.
        std::istringstream names(Cp866ToUtf8(*row).substr(label.size()));
        for (int position = 0; position < SeriesPortraits; ++position) {
            std::string name;
            // A row with too few names leaves the string empty, and the comparison then fails for
            // that place.
            names >> name;
            // The layout numbers factors from 1 while the names are indexed from 0, so factor 1 is
            // FactorNames[0].
            EXPECT_EQ(name, FactorNames[SeriesLayout[series][position] - 1])
                << label << " place " << position + 1;
        }
    }
}
