// tavtool stats: how often each reaction sign occurs, factor by factor, over live records.
#include <algorithm>
#include <array>
#include <string>

#include "common/base_record.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

// The signs of the table in the order a reader expects them, and the empty one last for
// counts the table has no cell for.
constexpr std::array<std::string_view, 12> SignOrder = {"0",  "+",   "+!",   "+!!", "+!!!", "-",
                                                        "-!", "-!!", "-!!!", "+-",  "+-!",  ""};
constexpr std::size_t NoSign = SignOrder.size() - 1;

std::size_t SignPlace(FactorSign sign) {
    for (std::size_t i = 0; i < NoSign; ++i)
        if (SignOrder[i] == sign)
            return i;
    return NoSign;
}

using SignTally = std::array<std::array<int, SignOrder.size()>, FactorCount>;

// Examinations by factor and pair of counts: the pass only counts pairs, and the pairs
// become signs once at the end.
using PairTally = std::array<std::array<std::array<int, TabledCounts>, TabledCounts>, FactorCount>;

struct Tallies {
    int n = 0;
    PairTally mainPairs = {};
    PairTally secondPlanPairs = {};
    // Pairs outside the table's counts go straight to their sign.
    SignTally main = {};
    SignTally secondPlan = {};
};

// SignPlace of every tabled pair of counts, made once.
using PlaceTable = std::array<std::array<uint8_t, TabledCounts>, TabledCounts>;

const PlaceTable& SignPlaces() {
    static const PlaceTable table = [] {
        PlaceTable t;
        for (int liked = 0; liked < TabledCounts; ++liked)
            for (int disliked = 0; disliked < TabledCounts; ++disliked)
                t[liked][disliked] = uint8_t(SignPlace(LookUpSign(liked, disliked)));
        return t;
    }();
    return table;
}

int CountAt(const uint8_t* bytes, int index) {
    const uint8_t* at = bytes + BaseRecordOffset::Counts + 2 * index;
    return int16_t(uint16_t(at[0] | (at[1] << 8)));
}

bool Taken(const uint8_t* bytes, const StatsFilter& filter) {
    int sex = bytes[BaseRecordOffset::Sex];
    int age = bytes[BaseRecordOffset::Age];
    return (filter.sex == 0 || sex == filter.sex) && age >= filter.minAge && age <= filter.maxAge;
}

bool Tabled(int liked, int disliked) {
    return liked >= 0 && liked < TabledCounts && disliked >= 0 && disliked < TabledCounts;
}

void TallyPair(PairTally& pairs, SignTally& signs, int factor, int liked, int disliked) {
    if (Tabled(liked, disliked))
        ++pairs[factor][liked][disliked];
    else
        ++signs[factor][SignPlace(LookUpSign(liked, disliked))];
}

// One record's pairs of counts, straight from its stored bytes.
void Tally(Tallies& tallies, const uint8_t* bytes) {
    ++tallies.n;
    for (int f = 0; f < FactorCount; ++f) {
        const int liked = CountAt(bytes, LikedIndex(f)),
                  disliked = CountAt(bytes, DislikedIndex(f));
        TallyPair(tallies.mainPairs, tallies.main, f, liked, disliked);
        TallyPair(tallies.secondPlanPairs, tallies.secondPlan, f,
                  liked + CountAt(bytes, ComparativeLikedIndex(f)),
                  disliked + CountAt(bytes, ComparativeDislikedIndex(f)));
    }
}

void AddPairs(SignTally& signs, const PairTally& pairs) {
    const PlaceTable& places = SignPlaces();
    for (int f = 0; f < FactorCount; ++f)
        for (int liked = 0; liked < TabledCounts; ++liked)
            for (int disliked = 0; disliked < TabledCounts; ++disliked)
                signs[f][places[liked][disliked]] += pairs[f][liked][disliked];
}

void PutCell(Output& out, std::string_view text, std::size_t width) {
    for (std::size_t i = Utf8Length(text); i < width; ++i)
        out.Put(' ');
    out.Put(text);
}

// count of n in per cent, one decimal, rounded half up in integers as the formula rounds.
std::string PercentText(long long count, long long n) {
    const long long tenths = (2000 * count + n) / (2 * n);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

// Signs down, factors across; a sign that never occurs is left out.
void PutTable(Output& out, const SignTally& tally, int n, bool percent) {
    constexpr std::size_t SignWidth = 6, CellWidth = 7;
    PutCell(out, "", SignWidth);
    for (std::string_view factor : FactorNames)
        PutCell(out, factor, CellWidth);
    out.Put('\n');
    for (std::size_t sign = 0; sign < SignOrder.size(); ++sign) {
        bool occurs = false;
        for (int factor = 0; factor < FactorCount; ++factor)
            occurs = occurs || tally[factor][sign] > 0;
        if (!occurs)
            continue;
        const std::string name = sign == NoSign ? Tr("none") : std::string(SignOrder[sign]);
        out.Put(name);
        PutCell(out, "", SignWidth - std::min(SignWidth, Utf8Length(name)));
        for (int factor = 0; factor < FactorCount; ++factor)
            PutCell(out,
                    percent ? PercentText(tally[factor][sign], n)
                            : std::to_string(tally[factor][sign]),
                    CellWidth);
        out.Put('\n');
    }
}

void PutRound(Output& out, const std::string& title, const SignTally& tally, int n) {
    out.Put('\n');
    out.Put(Format(Tr("%s, examinations:"), title));
    out.Put('\n');
    PutTable(out, tally, n, false);
    out.Put('\n');
    out.Put(Format(Tr("%s, per cent of n:"), title));
    out.Put('\n');
    PutTable(out, tally, n, true);
}

} // namespace

int ShowStats(const std::string& basePath, const StatsFilter& filter, Output& out, Output& err) {
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, base.result);
    Tallies tallies;
    IoResult read = ScanBaseRecords(base.file, 0, base.last, [&](int16_t, BaseRecordSpan record) {
        const uint8_t* bytes = record.data();
        if (Taken(bytes, filter))
            Tally(tallies, bytes);
        return true;
    });
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, read);
    AddPairs(tallies.main, tallies.mainPairs);
    AddPairs(tallies.secondPlan, tallies.secondPlanPairs);
    out.Put("n = ");
    out.PutNumber(tallies.n);
    out.Put('\n');
    if (tallies.n > 0) {
        PutRound(out, Tr("Main round"), tallies.main, tallies.n);
        PutRound(out, Tr("Second plan"), tallies.secondPlan, tallies.n);
    }
    return FinishOutput(out, err, ExitOk);
}
