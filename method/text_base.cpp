// The two readers of the text bases: by key (profession) and by profile codes (psychoanalysis).
#include "method/text_base.h"

#include <algorithm>

namespace {

constexpr char KeyMark = '*';
constexpr char AlwaysMark = '&';

// Where a reader can jump to: the next key line; the next line that could start a section
// in the profession reader; the next line the short form could write or stop at.
constexpr LineMarks KeyLines = {KeyMark};
constexpr LineMarks KeyOrAmpersandKeyLines = {KeyMark, AlwaysMark};
constexpr LineMarks KeyOrAlwaysLines = {KeyMark, AlwaysMark, true};

bool IsAlwaysLine(std::string_view line) {
    return !line.empty() && line.front() == AlwaysMark;
}

} // namespace

void AppendReportLine(std::string& report, std::string_view line) {
    report.append(line).append("\r\n");
}

bool IsKeyLine(std::string_view line) {
    return !line.empty() && line.front() == KeyMark;
}

bool KeyLineMatches(std::string_view keyLine, const ProfileCodeSet& codes) {
    auto dots = std::count(keyLine.begin(), keyLine.end(), '.');
    auto found = std::count_if(codes.begin(), codes.end(), [&](const std::string& code) {
        return !code.empty() && keyLine.find(code) != std::string_view::npos;
    });
    return dots == found;
}

void PrintKeyedSections(TextReader& base, std::string& report, std::string_view key, bool full) {
    // A failure stays in base.error, which the report looks at when it is done.
    [[maybe_unused]] IoResult rewound = RewindTextFile(base);
    std::string_view line;
    if (!NextTextLine(base, line))
        return;
    // Lines before the first key line belong to no section.
    if (!IsKeyLine(line) && !SkipToMarkedLine(base, line, KeyLines))
        return;
    for (;;) {
        bool selected = line.find(key) != std::string_view::npos;
        if (!selected) {
            // Here "&*" starts the next section too: its "&" is removed before the test.
            // Key lines without the key only start more unselected sections.
            if (!SkipToMarkedLineHolding(base, line, KeyOrAmpersandKeyLines, key))
                return;
            if (IsAlwaysLine(line))
                line.remove_prefix(1);
            continue;
        }
        for (;;) {
            bool more =
                full ? NextTextLine(base, line) : SkipToMarkedLine(base, line, KeyOrAlwaysLines);
            if (!more)
                return;
            bool always = IsAlwaysLine(line);
            if (always)
                line.remove_prefix(1);
            if (IsKeyLine(line))
                break;
            if (always || full)
                AppendReportLine(report, line);
        }
    }
}

void PrintMatchingSections(TextReader& base, std::string& report, const ProfileCodeSet& codes,
                           bool full) {
    // A failure stays in base.error, which the report looks at when it is done.
    [[maybe_unused]] IoResult rewound = RewindTextFile(base);
    std::string_view line;
    if (!NextTextLine(base, line))
        return;
    for (;;) {
        // Consecutive key lines are alternatives: any one of them selects the section.
        bool selected = false;
        while (IsKeyLine(line)) {
            selected = selected || KeyLineMatches(line.substr(1), codes);
            if (!NextTextLine(base, line))
                return;
        }
        if (!selected) {
            if (!SkipToMarkedLine(base, line, KeyLines))
                return;
            continue;
        }
        while (!IsKeyLine(line)) {
            bool always = IsAlwaysLine(line);
            if (always)
                line.remove_prefix(1);
            if (always || full)
                AppendReportLine(report, line);
            bool more =
                full ? NextTextLine(base, line) : SkipToMarkedLine(base, line, KeyOrAlwaysLines);
            if (!more)
                return;
        }
    }
}
