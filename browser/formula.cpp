// The formula's counters and lines; no screen and no file, so every caller writes the same text.
#include "browser/formula.h"

#include <string_view>

#include "browser/formula_texts.h"
#include "scoring/sign_table.h"

namespace {

// A factor's entry: its name and the number of examinations without a signed reaction.
std::string Entry(const FormulaCounters& counters, int factor, int n) {
    return std::string(FactorNames[factor]) + std::to_string(n - counters.signedReaction[factor]);
}

// Zero and ambivalent reactions over all factors, divided by the ambivalent ones, rounded
// half up to two decimals in integers so that ties do not depend on binary fractions.
std::string QuotientText(long zeros, long ambivalents) {
    long hundredths = (200 * zeros + ambivalents) / (2 * ambivalents);
    std::string fraction = std::to_string(hundredths % 100);
    if (fraction.size() < 2)
        fraction.insert(0, 1, '0');
    return std::to_string(hundredths / 100) + "." + fraction;
}

std::string QuotientLine(const FormulaCounters& counters) {
    long zeros = 0;
    long ambivalents = 0;
    for (int f = 0; f < FactorCount; ++f) {
        zeros += counters.zero[f];
        ambivalents += counters.ambivalent[f];
    }
    std::string line(QuotientLabel);
    line += ambivalents == 0 ? std::string(NoAmbivalence) : QuotientText(zeros, ambivalents);
    return line;
}

} // namespace

void CountExamination(FormulaCounters& counters, const ChoiceCounts& counts) {
    for (int f = 0; f < FactorCount; ++f) {
        FactorSign sign = LookUpSign(counts[LikedIndex(f)], counts[DislikedIndex(f)]);
        if (sign == "0") {
            ++counters.zero[f];
        } else if (sign == "+-") {
            ++counters.ambivalent[f];
        } else {
            ++counters.signedReaction[f];
            if (sign.find('+') != FactorSign::npos)
                ++counters.plus[f];
            if (sign.find('-') != FactorSign::npos)
                ++counters.minus[f];
        }
    }
}

int FormulaThreshold(int n) {
    return n - n / 4;
}

std::vector<std::string> FormulaLines(const FormulaCounters& counters, int n) {
    if (n < 2)
        return {std::string(SingleExamination)};
    const int threshold = FormulaThreshold(n);
    std::string all = std::string(ExaminationsLabel) + std::to_string(n) + std::string(EntriesGap);
    // Lines 3, 5 and 7: factors mostly without a sign, undecided, and mostly signed.
    std::string unsignedGroup(GroupIndent), undecidedGroup(GroupIndent), signedGroup(GroupIndent);
    for (int f = 0; f < FactorCount; ++f) {
        const std::string entry = Entry(counters, f, n);
        const int withoutSign = counters.zero[f] + counters.ambivalent[f];
        const int withSign = counters.signedReaction[f];
        all += entry + " ";
        if (withoutSign >= threshold)
            unsignedGroup += entry + " ";
        if (withoutSign < threshold && withSign < threshold)
            undecidedGroup += entry + " ";
        if (withSign >= threshold)
            signedGroup += entry + (counters.plus[f] > counters.minus[f] ? "(+) " : "(-) ");
    }
    const std::string rule(GroupRule);
    return {all,         "", unsignedGroup,         rule, undecidedGroup, rule,
            signedGroup, "", QuotientLine(counters)};
}
