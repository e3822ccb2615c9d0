// tavtool texts: what to fix in a text base edited by hand, one line per finding.
#include <string>
#include <vector>

#include "common/cp866.h"
#include "formats/text_reader.h"
#include "method/report.h"
#include "method/text_base_check.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/translation.h"

namespace {

// Turns what the checks of a text base found into printed lines, each a translated sentence led by
// the path and, where there is one, the line. CheckTexts settles the method a base serves, has
// CheckTextBase gather findings, lets CompareWithShipped append those of a comparison, and then
// prints them through Explain. The subject and detail of a finding are packed differently from
// fault to fault, and Explain unpacks them. A base that cannot be read ends the run at once, while
// findings merely set the exit code and let the next base follow.
constexpr const char* VectorNames[] = {"S", "P", "Sch", "C"};

// CP866 text as UTF-8 for the terminal, its control codes written as \xNN.
std::string Shown(std::string_view cp866) {
    std::string text;
    for (char c : cp866) {
        // Where char is signed, a CP866 letter from 0x80 up would be negative and pass for a
        // control code in the test below.
        auto byte = uint8_t(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The high half of the byte picks the first digit and the low half the second: 0x1B
            // gives 1 and 11, written \x1B.
            constexpr char hex[] = "0123456789ABCDEF";
            text.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
        } else {
            AppendUtf8(text, Cp866ToUnicode(byte));
        }
    }
    return text;
}

// The vector a pair of codes belongs to, from its first factor's name.
std::string VectorOf(const std::string& codes) {
    // In the order of VectorNames, since one index serves both: "e" at 1 gives P, "k" at 2 gives
    // Sch.
    static const std::string firsts[] = {"h", "e", "k", "d"};
    // "hy" begins with "h" too but is a key of its own; without the exception a pair starting with
    // hy+ would be named S instead of "?".
    for (int v = 0; v < 4; ++v)
        if (codes.starts_with(firsts[v]) && !(v == 0 && codes.starts_with("hy")))
            return VectorNames[v];
    return "?";
}

std::string Explain(const TextBaseFinding& f, bool profession) {
    // Converted from CP866 once for the cases below. The two character faults take f.subject as it
    // stands, because it quotes characters which that code page lacks.
    const std::string subject = Shown(f.subject);
    switch (f.fault) {
    case TextBaseFault::KeyDoesNotParse:
        return profession ? Format(Tr("the key line \"%s\" holds something that is no key: the "
                                      "keys are h+. h-. s+. s-. e+. e-. hy+. hy-. k+. k-. p+. "
                                      "p-. d+. d-. m+. m-. and 00."),
                                   subject)
                          : Format(Tr("the key line \"%s\" holds something that is no profile "
                                      "code: codes are written as under the profile, e.g. "
                                      "*h+!.s-."),
                                   subject);
    case TextBaseFault::LineTooLong:
        return Format(Tr("a line of %s characters: the report and the viewer show 76 (and keep "
                         "at most 255)"),
                      subject);
    case TextBaseFault::NoText:
        if (profession)
            return Format(Tr("no text for the key %s: add a section under a key line holding %s"),
                          subject, subject);
        // The subject is a pair with a blank between its codes, and the key line is written
        // without it: "h+. s-." is advised as *h+.s-. here. The blank has to be there, as erase
        // throws when find returns npos.
        return Format(Tr("no text for the vector %s when the profile shows %s: add a section "
                         "under the key line *%s"),
                      VectorOf(f.subject), subject,
                      std::string(subject).erase(subject.find(' '), 1));
    case TextBaseFault::NeverReached:
        return Format(Tr("the section of the key line \"%s\" is never reached: no profile "
                         "matches it"),
                      subject);
    case TextBaseFault::EmptySection:
        return Format(Tr("the key line \"%s\" has no text of its own: only the last of "
                         "consecutive key lines gets the text below them"),
                      subject);
    case TextBaseFault::BlankSection:
        return Format(Tr("the key line \"%s\" is followed by blank lines only: its text is "
                         "missing"),
                      subject);
    case TextBaseFault::OnlyCommonText:
        return Format(Tr("the key %s has no section of its own, only the common section of "
                         "\"%s\": was its key line or its text deleted?"),
                      subject, Shown(f.detail));
    case TextBaseFault::NoShortText:
        return Format(Tr("the key %s has no short text (no line beginning with &): a report "
                         "that names it after another key says that its short text is missing"),
                      subject);
    case TextBaseFault::CharacterPlain: {
        // The subject holds the character, a blank and its replacement; the split is at the first
        // blank, so the replacement may hold further ones.
        const std::size_t blank = f.subject.find(' ');
        return Format(Tr("\"%s\" is not in code page 866: the report writes \"%s\""),
                      f.subject.substr(0, blank), f.subject.substr(blank + 1));
    }
    case TextBaseFault::CharacterLacking:
        return Format(Tr("\"%s\" is not in code page 866: the report writes \"?\""), f.subject);
    case TextBaseFault::KeyLineGone:
        return Format(Tr("the key line \"%s\" of the shipped base (its line %s) is missing: its "
                         "text now belongs to the section before it"),
                      subject, f.detail);
    case TextBaseFault::KeyLineAdded:
        return Format(Tr("the key line \"%s\" is not in the shipped base"), subject);
    case TextBaseFault::SharesText: {
        // The detail is two lists joined by a bar, the keys sharing the text now and those sharing
        // it in the shipped base. Either may be empty and is then worded as "no other": "|e+."
        // reads as no other now, e+. before.
        const std::size_t bar = f.detail.find('|');
        const std::string now = Shown(f.detail.substr(0, bar));
        const std::string then = Shown(f.detail.substr(bar + 1));
        const std::string none = Tr("no other");
        return Format(Tr("the key line \"%s\" now shares its text with %s; in the shipped base "
                         "with %s"),
                      subject, now.empty() ? none : now, then.empty() ? none : then);
    }
    case TextBaseFault::LostText: {
        // Two counts joined by a bar, now and in the shipped base: "3|12" says 3 lines against 12.
        const std::size_t bar = f.detail.find('|');
        return Format(Tr("the section of the key line \"%s\" has %s lines of text; in the "
                         "shipped base %s"),
                      subject, f.detail.substr(0, bar), f.detail.substr(bar + 1));
    }
    }
    // Reached by a fault that has no case above; its line would then end after the colon. The
    // switch has no default, so a compiler that warns about unhandled enumerators can point at a
    // new one.
    return {};
}

// Which method a base serves, from its name; false when the name does not tell.
bool MethodOfName(const std::string& path, bool& profession) {
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole path
    // as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name == ProfessionBaseName)
        profession = true;
    else if (name == PsychoanalysisBaseName)
        profession = false;
    else
        return false;
    return true;
}

// The findings of the comparison with the shipped base at againstPath; false, said, when it
// cannot be read.
bool CompareWithShipped(TextReader& base, const std::string& againstPath,
                        std::vector<TextBaseFinding>& findings, Output& err, int& code) {
    TextReader shipped;
    IoResult opened = OpenTextFile(shipped, againstPath);
    std::vector<TextBaseFinding> compared;
    // CheckTextBase has already read base to find its own faults, so it is rewound before being
    // read again. Trouble with base itself is not reported here: CheckTexts looks at base.error
    // after the call.
    if (opened == IoOk && RewindTextFile(base) == IoOk)
        compared = CompareTextBases(base, shipped);
    // A failed opening comes first; otherwise the error the reader met while the comparison ran
    // counts.
    const IoResult failed = opened != IoOk ? opened : shipped.error;
    if (failed != IoOk) {
        code = SayFileError(err, Tr("cannot read"), againstPath, failed);
        return false;
    }
    // Joined after the error check, so a comparison cut short adds nothing to the findings.
    findings.insert(findings.end(), compared.begin(), compared.end());
    return true;
}

} // namespace

int CheckTexts(const std::vector<std::string>& paths, const std::string& method,
               const std::string& againstPath, Output& out, Output& err) {
    std::vector<std::string> bases = paths;
    // Both default names are known to MethodOfName, so a run without arguments needs no --method.
    if (bases.empty())
        bases = {ProfessionBaseName, PsychoanalysisBaseName};
    // The default pair counts as two bases, so --against without a named base is refused as well.
    if (!againstPath.empty() && bases.size() != 1) {
        SayProblem(err, Tr("--against compares one text base: name it"));
        return FinishOutput(out, err, ExitTrouble);
    }
    int code = ExitOk;
    for (const std::string& path : bases) {
        // A method given by the user holds for all the bases; an empty one leaves the choice to
        // each base's name.
        bool profession = method == "profession";
        if (method.empty() && !MethodOfName(path, profession)) {
            SayProblem(err, Format(Tr("%s: say which method it serves: --method profession or "
                                      "--method psychoanalysis"),
                                   path));
            return FinishOutput(out, err, ExitTrouble);
        }
        TextReader base;
        if (IoResult opened = OpenTextFile(base, path); opened != IoOk)
            return FinishOutput(out, err, SayFileError(err, Tr("cannot read"), path, opened));
        std::vector<TextBaseFinding> findings = CheckTextBase(base, profession);
        // Looked at before anything is printed: findings from a base read in part would mislead,
        // for instance by calling its unread keys missing.
        if (base.error != IoOk)
            return FinishOutput(out, err, SayFileError(err, Tr("cannot read"), path, base.error));
        int failed = ExitOk;
        if (!againstPath.empty() && !CompareWithShipped(base, againstPath, findings, err, failed))
            return FinishOutput(out, err, failed);
        // The comparison read base a second time, so its error is looked at again.
        if (base.error != IoOk)
            return FinishOutput(out, err, SayFileError(err, Tr("cannot read"), path, base.error));
        for (const TextBaseFinding& f : findings) {
            out.Put(path);
            if (f.line > 0) {
                out.Put(':');
                out.PutNumber(f.line);
            }
            out.Put(": ");
            out.Put(Explain(f, profession));
            out.Put('\n');
        }
        out.Put(path);
        if (findings.empty()) {
            out.Put(Tr(": nothing to fix"));
        } else {
            // The count both picks the plural form and fills the %s in it.
            const auto n = static_cast<long long>(findings.size());
            out.Put(Format(TrN(": %s finding", ": %s findings", n), n));
            // Not reset by a later base with nothing to fix, so one base with findings decides the
            // exit code of the run.
            code = ExitFindings;
        }
        out.Put('\n');
    }
    return FinishOutput(out, err, code);
}
