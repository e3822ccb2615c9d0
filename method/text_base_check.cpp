// The check of a text base edited by hand.
#include "method/text_base_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "common/cp866.h"
#include "common/factors.h"
#include "method/sign_table.h"

namespace {

constexpr char KeyMark = '*';
constexpr std::string_view ZeroKey = "00.";
constexpr int Vectors = FactorCount / 2;

constexpr char AlwaysMark = '&';

struct Section {
    int line = 0;
    std::string key; // the key line without its "*"
    int textLines = 0;
    int wordLines = 0;   // text lines that are not blank
    int alwaysLines = 0; // text lines of the short form, "&"
};

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

struct ReadBase {
    std::vector<Section> sections;
    std::vector<TextBaseFinding> lineFindings;
};

ReadBase ReadSections(TextReader& base) {
    ReadBase read;
    std::string line;
    int number = 0;
    // Long enough to see how long an overlong line is, and how much of it the report drops.
    constexpr std::size_t Measured = 100000;
    while (ReadTextLine(base, line, Measured)) {
        ++number;
        if (line.size() > TextBaseLineWidth)
            read.lineFindings.push_back(
                {number, TextBaseFault::LineTooLong, std::to_string(line.size())});
        if (!line.empty() && line[0] == KeyMark) {
            read.sections.push_back({number, line.substr(1)});
        } else if (!read.sections.empty()) {
            Section& section = read.sections.back();
            ++section.textLines;
            section.wordLines += IsBlank(line) ? 0 : 1;
            section.alwaysLines += line[0] == AlwaysMark ? 1 : 0;
        }
    }
    for (const TextSubstitution& s : base.substitutions) {
        std::string shown;
        AppendUtf8(shown, s.character);
        if (s.plain)
            shown.append(" ").append(PlainFormOf(s.character));
        read.lineFindings.push_back(
            {s.line, s.plain ? TextBaseFault::CharacterPlain : TextBaseFault::CharacterLacking,
             shown});
    }
    return read;
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The 17 keys of the profession base.
std::vector<std::string> ProfessionKeys() {
    std::vector<std::string> keys;
    for (std::string_view name : FactorNames) {
        keys.push_back(std::string(name) + "+.");
        keys.push_back(std::string(name) + "-.");
    }
    keys.emplace_back(ZeroKey);
    return keys;
}

// A key line of the profession base: keys one after another, spaces between or none.
bool ParsesAsKeys(std::string_view key, const std::vector<std::string>& keys) {
    std::string rest = WithoutSpaces(key);
    if (rest.empty())
        return false;
    std::string_view left = rest;
    while (!left.empty()) {
        // The longest key first, so "hy+." is not read as "h" and a stray "y".
        std::size_t taken = 0;
        for (const std::string& k : keys)
            if (left.starts_with(k))
                taken = std::max(taken, k.size());
        if (taken == 0)
            return false;
        left.remove_prefix(taken);
    }
    return true;
}

// A section whose key line names more than half of the keys: the common text of many
// reactions, which a key's own section stands before.
bool IsCommonSection(const std::string& key, const std::vector<std::string>& keys) {
    const std::string searched = WithoutSpaces("*" + key);
    std::size_t named = 0;
    for (const std::string& k : keys)
        named += searched.find(k) != std::string::npos ? 1 : 0;
    return named * 2 > keys.size();
}

// Keys that only the common section serves (their own key line or text lost: the report
// then gives them the common text alone), and keys without a short form.
void CheckOwnSections(const ReadBase& read, const std::vector<std::string>& keys,
                      std::vector<TextBaseFinding>& findings) {
    for (const std::string& k : keys) {
        const Section* common = nullptr;
        bool own = false;
        bool shortForm = false;
        for (const Section& s : read.sections) {
            if (s.wordLines == 0 || WithoutSpaces("*" + s.key).find(k) == std::string::npos)
                continue;
            shortForm = shortForm || s.alwaysLines > 0;
            if (!IsCommonSection(s.key, keys))
                own = true;
            else if (common == nullptr)
                common = &s;
        }
        if (!own && common != nullptr)
            findings.push_back({common->line, TextBaseFault::OnlyCommonText, k, "*" + common->key});
        if (own && !shortForm && k != ZeroKey)
            findings.push_back({0, TextBaseFault::NoShortText, k});
    }
}

void CheckProfession(const ReadBase& read, std::vector<TextBaseFinding>& findings) {
    const std::vector<std::string> keys = ProfessionKeys();
    std::set<std::string> served;
    for (std::size_t i = 0; i < read.sections.size(); ++i) {
        const Section& s = read.sections[i];
        const bool parses = ParsesAsKeys(s.key, keys);
        if (!parses)
            findings.push_back({s.line, TextBaseFault::KeyDoesNotParse, "*" + s.key});
        // Of consecutive key lines only the last has the text that follows.
        if (s.textLines == 0) {
            if (i + 1 < read.sections.size())
                findings.push_back({s.line, TextBaseFault::EmptySection, "*" + s.key});
            continue;
        }
        if (s.wordLines == 0) {
            findings.push_back({s.line, TextBaseFault::BlankSection, "*" + s.key});
            continue;
        }
        const std::string searched = WithoutSpaces("*" + s.key);
        bool any = false;
        for (const std::string& k : keys)
            if (searched.find(k) != std::string::npos) {
                served.insert(k);
                any = true;
            }
        if (!any && parses)
            findings.push_back({s.line, TextBaseFault::NeverReached, "*" + s.key});
    }
    for (const std::string& k : keys)
        if (!served.contains(k))
            findings.push_back({0, TextBaseFault::NoText, k});
    CheckOwnSections(read, keys, findings);
}

// Every profile code one round can give a factor.
std::vector<std::string> CodesOf(int factor) {
    std::set<std::string> codes;
    for (int liked = 0; liked < SignLevels; ++liked)
        for (int disliked = 0; liked + disliked < SignLevels; ++disliked)
            codes.insert(MakeProfileCode(factor, liked, disliked));
    return {codes.begin(), codes.end()};
}

int Occurrences(std::string_view line, std::string_view code) {
    return line.find(code) != std::string_view::npos ? 1 : 0;
}

// A psychoanalysis key line: profile codes one after another, each as the profile writes it;
// false when something else stands in it.
bool ParseCodes(std::string_view key, const std::vector<std::vector<std::string>>& codes,
                std::vector<std::string>& named, std::vector<int>& factors) {
    std::string rest = WithoutSpaces(key);
    std::string_view left = rest;
    while (!left.empty()) {
        std::size_t taken = 0;
        int factor = -1;
        for (std::size_t f = 0; f < codes.size(); ++f)
            for (const std::string& c : codes[f])
                if (left.starts_with(c) && c.size() > taken) {
                    taken = c.size();
                    factor = int(f);
                }
        if (taken == 0)
            return false;
        named.emplace_back(left.substr(0, taken));
        factors.push_back(factor);
        // "hy+!!!" is cut before its "."; a key line may still write it.
        if (named.back().back() != '.' && taken < left.size() && left[taken] == '.')
            ++taken;
        left.remove_prefix(taken);
    }
    return true;
}

// Whether a key line matches a profile that has these codes (and codes of other factors
// that the line does not name): as many "." as codes of the profile occur in it.
bool Matches(std::string_view key, const std::vector<std::string>& profile) {
    const auto dots = std::count(key.begin(), key.end(), '.');
    int found = 0;
    for (const std::string& code : profile)
        found += Occurrences(key, code);
    return dots == found;
}

void CheckPsychoanalysis(const ReadBase& read, std::vector<TextBaseFinding>& findings) {
    std::vector<std::vector<std::string>> codes;
    codes.reserve(FactorCount);
    for (int f = 0; f < FactorCount; ++f)
        codes.push_back(CodesOf(f));
    for (std::size_t i = 0; i < read.sections.size(); ++i) {
        const Section& s = read.sections[i];
        // The last of a run of key lines followed by blank lines only.
        if (s.textLines > 0 && s.wordLines == 0)
            findings.push_back({s.line, TextBaseFault::BlankSection, "*" + s.key});
        std::vector<std::string> named;
        std::vector<int> factors;
        if (!ParseCodes(s.key, codes, named, factors)) {
            findings.push_back({s.line, TextBaseFault::KeyDoesNotParse, "*" + s.key});
            continue;
        }
        // A profile holds one code of each factor: a line naming two of one factor, or a
        // code without its ".", matches none.
        std::sort(factors.begin(), factors.end());
        const bool twice = std::adjacent_find(factors.begin(), factors.end()) != factors.end();
        if (twice || !Matches(s.key, named))
            findings.push_back({s.line, TextBaseFault::NeverReached, "*" + s.key});
    }
    // A section follows its run of key lines: any of them may select it.
    auto hasText = [&](std::size_t i) {
        while (i < read.sections.size() && read.sections[i].textLines == 0)
            ++i;
        return i < read.sections.size() && read.sections[i].wordLines > 0;
    };
    for (int v = 0; v < Vectors; ++v)
        for (const std::string& a : codes[std::size_t(2 * v)])
            for (const std::string& b : codes[std::size_t(2 * v + 1)]) {
                bool covered = false;
                for (std::size_t i = 0; i < read.sections.size() && !covered; ++i) {
                    const std::string& key = read.sections[i].key;
                    covered = std::count(key.begin(), key.end(), '.') > 0 && Matches(key, {a, b}) &&
                              hasText(i);
                }
                if (!covered) {
                    std::string pair = a;
                    pair.append(" ").append(b);
                    findings.push_back({0, TextBaseFault::NoText, pair});
                }
            }
}

// A key line as compared: its keys or codes without the spaces between them.
std::string KeyOf(const Section& s) {
    return "*" + WithoutSpaces(s.key);
}

// Each key line with the key lines of its run (those over the same text) and the text's
// lines; a key line given twice counts where it first stands.
struct KeyRun {
    const Section* section = nullptr;
    std::vector<std::string> partners; // the others of the run, in file order
    int wordLines = 0;
};

std::map<std::string, KeyRun> KeyRuns(const ReadBase& read) {
    std::map<std::string, KeyRun> runs;
    std::size_t start = 0;
    for (std::size_t i = 0; i < read.sections.size(); ++i) {
        // A run ends with the first section that has words (or the last section).
        if (read.sections[i].wordLines == 0 && i + 1 < read.sections.size())
            continue;
        for (std::size_t k = start; k <= i; ++k) {
            KeyRun run{&read.sections[k], {}, read.sections[i].wordLines};
            for (std::size_t m = start; m <= i; ++m)
                if (m != k)
                    run.partners.push_back(KeyOf(read.sections[m]));
            runs.try_emplace(KeyOf(read.sections[k]), run);
        }
        start = i + 1;
    }
    return runs;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

} // namespace

std::vector<TextBaseFinding> CompareTextBases(TextReader& edited, TextReader& shipped) {
    const ReadBase mine = ReadSections(edited);
    const ReadBase theirs = ReadSections(shipped);
    const std::map<std::string, KeyRun> here = KeyRuns(mine);
    const std::map<std::string, KeyRun> there = KeyRuns(theirs);
    std::vector<TextBaseFinding> findings;
    for (const Section& s : mine.sections) {
        const std::string key = KeyOf(s);
        const KeyRun& run = here.at(key);
        if (run.section != &s)
            continue;
        auto found = there.find(key);
        if (found == there.end()) {
            findings.push_back({s.line, TextBaseFault::KeyLineAdded, "*" + s.key});
            continue;
        }
        const KeyRun& was = found->second;
        if (run.partners != was.partners)
            findings.push_back({s.line, TextBaseFault::SharesText, "*" + s.key,
                                Joined(run.partners) + "|" + Joined(was.partners)});
        else if (run.wordLines < was.wordLines)
            findings.push_back(
                {s.line, TextBaseFault::LostText, "*" + s.key,
                 std::to_string(run.wordLines) + "|" + std::to_string(was.wordLines)});
    }
    for (const Section& s : theirs.sections)
        if (there.at(KeyOf(s)).section == &s && !here.contains(KeyOf(s)))
            findings.push_back(
                {0, TextBaseFault::KeyLineGone, "*" + s.key, std::to_string(s.line)});
    return findings;
}

std::vector<TextBaseFinding> CheckTextBase(TextReader& base, bool professionMode) {
    ReadBase read = ReadSections(base);
    std::vector<TextBaseFinding> findings = read.lineFindings;
    if (professionMode)
        CheckProfession(read, findings);
    else
        CheckPsychoanalysis(read, findings);
    std::stable_sort(findings.begin(), findings.end(), [](const auto& x, const auto& y) {
        return (x.line == 0 ? 1 << 30 : x.line) < (y.line == 0 ? 1 << 30 : y.line);
    });
    return findings;
}
