// The formula's counters and lines; no screen and no file, so every caller writes the same text.
#include "method/formula.h"

#include <array>
#include <string_view>

#include "method/formula_texts.h"
#include "method/sign_table.h"

namespace {

// What a sign tells the counters, worked out once from the sign table.
enum SignClass : uint8_t { ZeroSign = 1, AmbivalentSign = 2, PlusSign = 4, MinusSign = 8 };

constexpr uint8_t ClassOf(FactorSign sign) {
    if (sign == "0")
        return ZeroSign;
    if (sign == "+-")
        return AmbivalentSign;
    return uint8_t((sign.find('+') != FactorSign::npos ? PlusSign : 0) |
                   (sign.find('-') != FactorSign::npos ? MinusSign : 0));
}

// By liked and disliked count, each 0 to 7 so that one test keeps a lookup inside the table;
// the cells with a count of 7, and those the sign table leaves empty, have no class at all.
constexpr int ClassLevels = 8;
constexpr int ClassCells = ClassLevels * ClassLevels;
constexpr auto SignClasses = [] {
    std::array<uint8_t, ClassCells> classes = {};
    for (int liked = 0; liked < SignLevels; ++liked)
        for (int disliked = 0; disliked < SignLevels; ++disliked)
            classes[liked * ClassLevels + disliked] = ClassOf(SignTable[liked][disliked]);
    return classes;
}();

// Nothing is read outside the table: counts beyond 0 to 7 (and so any negative one) have no
// class either.
uint8_t SignClassOf(int liked, int disliked) {
    if ((unsigned(liked) | unsigned(disliked)) >= unsigned(ClassLevels))
        return 0;
    return SignClasses[liked * ClassLevels + disliked];
}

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
    // The classes first, then the counters without a branch: a pass over a whole database
    // counts every record of one subject.
    std::array<uint8_t, FactorCount> signs;
    for (int f = 0; f < FactorCount; ++f)
        signs[f] = SignClassOf(counts[LikedIndex(f)], counts[DislikedIndex(f)]);
    for (int f = 0; f < FactorCount; ++f) {
        const int sign = signs[f];
        const int zero = sign & ZeroSign;
        const int ambivalent = (sign & AmbivalentSign) >> 1;
        counters.zero[f] = int16_t(counters.zero[f] + zero);
        counters.ambivalent[f] = int16_t(counters.ambivalent[f] + ambivalent);
        counters.signedReaction[f] = int16_t(counters.signedReaction[f] + (1 - zero - ambivalent));
        counters.plus[f] = int16_t(counters.plus[f] + ((sign & PlusSign) >> 2));
        counters.minus[f] = int16_t(counters.minus[f] + ((sign & MinusSign) >> 3));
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
