// The profile chart: liked levels above the axis, disliked levels below, codes on the label line.
#include "method/profile_chart.h"

#include <algorithm>

#include "method/sign_table.h"
#include "method/texts.h"

namespace {

// Draws a profile as rows of text, one per level, from the highest liked level down to the axis
// and on to the deepest disliked level, then the label line with the codes. Liked and Disliked are
// passed as functions, so the same row and maximum code serves both halves. The codes are worked
// out from the profile on each call and nothing is kept between calls.
constexpr std::string_view LineEnd = "\r\n";
// Eight factors at three columns each; the last cell is at column 21, so each row ends in two
// spaces.
constexpr std::size_t BarRowWidth = 24;

int Liked(const Profile& profile, int factor) {
    return profile[2 * factor];
}
int Disliked(const Profile& profile, int factor) {
    return profile[2 * factor + 1];
}

// Starts from 0, so a side without choices gives 0 and its loop in ProfileChartText draws no rows.
int HighestLevel(const Profile& profile, int (*count)(const Profile&, int)) {
    int highest = 0;
    for (int factor = 0; factor < FactorCount; ++factor)
        highest = std::max(highest, count(profile, factor));
    return highest;
}

// One cell per factor, three columns apart: block where the count reaches the level.
std::string BarRow(const Profile& profile, int (*count)(const Profile&, int), int level) {
    std::string row(BarRowWidth, ' ');
    for (int factor = 0; factor < FactorCount; ++factor)
        row[std::size_t(3 * factor)] = count(profile, factor) >= level ? FullBlock : LightShade;
    return row;
}

// Padded to two characters, the width of "-1" below the axis, so that the bars of both halves
// start in the same column.
std::string LikedLevelLabel(int level) {
    std::string label = std::to_string(level);
    if (label.size() < 2)
        label.insert(0, 2 - label.size(), ' ');
    return label;
}

} // namespace

ProfileCodeSet ProfileCodesOf(const Profile& profile) {
    ProfileCodeSet codes;
    for (int factor = 0; factor < FactorCount; ++factor)
        codes[factor] = MakeProfileCode(factor, Liked(profile, factor), Disliked(profile, factor));
    return codes;
}

std::string ProfileCodeLine(const ProfileCodeSet& codes) {
    std::string line;
    // Four pairs, two spaces between pairs: h s, e hy, k p, d m.
    for (int factor = 0; factor < FactorCount; ++factor) {
        if (factor > 0 && factor % 2 == 0)
            line.append("  ");
        line.append(codes[factor]);
    }
    return line;
}

std::string ProfileChartText(const Profile& profile) {
    std::string text;
    // With a highest count of 3, the rows are 3, 2, 1; a factor with a count of 2 is shaded in the
    // first and solid in the other two.
    for (int level = HighestLevel(profile, Liked); level >= 1; --level)
        text.append(LikedLevelLabel(level))
            .append(" ")
            .append(BarRow(profile, Liked, level))
            .append(LineEnd);
    text.append(ChartAxis).append(LineEnd);
    int deepest = HighestLevel(profile, Disliked);
    for (int level = 1; level <= deepest; ++level)
        text.append("-")
            .append(std::to_string(level))
            .append(" ")
            .append(BarRow(profile, Disliked, level))
            .append(LineEnd);
    text.append(ChartLabels).append(ProfileCodeLine(ProfileCodesOf(profile)));
    // The first line end closes the label line, the second makes the empty line after the chart.
    text.append(LineEnd).append(LineEnd);
    return text;
}

ProfileCodeSet WriteProfileChart(std::string& report, const Profile& profile) {
    report.append(ProfileChartText(profile));
    return ProfileCodesOf(profile);
}
