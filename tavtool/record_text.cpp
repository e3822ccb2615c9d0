// Dates, signs, profile codes and column names of stored examinations.
#include "tavtool/record_text.h"

#include <algorithm>
#include <cstring>

#include "common/base_record.h"
#include "common/cp866.h"
#include "common/record_rules.h"
#include "method/profile.h"

namespace {

// The profile holds liked and disliked counts side by side, factor f at 2 * f and 2 * f + 1. One
// spare serves the whole loop: a returned view may point into it, so each code is appended before
// the next call overwrites it.
std::string CodeLine(const Profile& profile) {
    std::string line, spare;
    for (int factor = 0; factor < FactorCount; ++factor) {
        // Two spaces go before factors 2, 4 and 6, so the codes of a pair stand together and
        // nothing leads or trails the line.
        if (factor > 0 && factor % 2 == 0)
            line += "  ";
        line += ProfileCodeText(factor, profile[2 * factor], profile[2 * factor + 1], spare);
    }
    return line;
}

// The byte at offset is the text's length and the text starts one byte later. A length byte of 200
// in a field 20 wide gives 20 characters, so a damaged record cannot draw in the bytes of the next
// field.
std::string_view StoredText(const uint8_t* bytes, std::size_t offset, std::size_t width) {
    return {reinterpret_cast<const char*>(bytes) + offset + 1,
            std::min<std::size_t>(bytes[offset], width)};
}

} // namespace

// The three texts are views into bytes, so the record's buffer must outlive the result. Sex and
// age are taken as stored, with no check of their range.
StoredFields FieldsOf(const uint8_t* bytes) {
    StoredFields fields;
    fields.date = StoredText(bytes, BaseRecordOffset::Date, DateWidth);
    fields.surname = StoredText(bytes, BaseRecordOffset::Surname, SurnameWidth);
    fields.info = StoredText(bytes, BaseRecordOffset::Info, InfoWidth);
    fields.sex = bytes[BaseRecordOffset::Sex];
    fields.age = bytes[BaseRecordOffset::Age];
    for (std::size_t i = 0; i < fields.counts.size(); ++i) {
        // Each count is two bytes, low byte first, put together by hand so that the host's byte
        // order does not matter. The bytes FE FF make 0xFFFE, which becomes -2: negative counts
        // can come out of here.
        const uint8_t* at = bytes + BaseRecordOffset::Counts + 2 * i;
        fields.counts[i] = int16_t(uint16_t(at[0] | (at[1] << 8)));
    }
    return fields;
}

// The whole text must match, so a lower-case letter gives 0 too. TakeSubject relies on that 0 to
// refuse --sex.
uint8_t SexOf(std::string_view utf8) {
    return utf8 == "М" ? MaleSex : utf8 == "Ж" ? FemaleSex : 0;
}

// Returning at unmoved is the sign of failure, and no terminating zero is written. A caller gets
// the length by subtracting at from the result: 10 or 0.
char* PutIsoDate(char* at, std::string_view date) {
    StoredDate d;
    if (!ParseStoredDate(date, d))
        return at;
    const int century = StoredYearCentury(d.year);
    // Month, day and the year's last two digits are copied from the text itself, which the parse
    // above has accepted as YY/MM/DD. For 94/03/05 the century is 19, giving 1994-03-05.
    const char iso[10] = {char('0' + century / 10),
                          char('0' + century % 10),
                          date[0],
                          date[1],
                          '-',
                          date[3],
                          date[4],
                          '-',
                          date[6],
                          date[7]};
    std::memcpy(at, iso, sizeof iso);
    return at + sizeof iso;
}

std::string IsoDate(std::string_view date) {
    char iso[10];
    // For a date that does not parse the length is 0, so the unset array is not read.
    return std::string(iso, std::size_t(PutIsoDate(iso, date) - iso));
}

// The result is built aside and moved into cp866 at the end, so on failure the caller's string
// keeps what it had.
bool Utf8ToCp866Exact(std::string_view utf8, std::string& cp866) {
    std::string out;
    out.reserve(utf8.size());
    // The loop has no step of its own: DecodeUtf8 moves pos past the character it reads.
    for (std::size_t pos = 0; pos < utf8.size();) {
        // A malformed sequence decodes to U+FFFD, which the code page lacks as well.
        int byte = UnicodeToCp866(DecodeUtf8(utf8, pos));
        if (byte < 0)
            return false;
        out += char(byte);
    }
    cp866 = std::move(out);
    return true;
}

FactorSign MainSign(const ChoiceCounts& counts, int factor) {
    return LookUpSign(counts[LikedIndex(factor)], counts[DislikedIndex(factor)]);
}

namespace {

// The profile codes of the tabled counts, made once by MakeProfileCode.
using CodeTexts =
    std::array<std::array<std::array<std::string, TabledCounts>, TabledCounts>, FactorCount>;

const CodeTexts& CodeTextTable() {
    // Built on the first call and kept until the program ends, so views into its strings stay good
    // between calls. The language makes this initialisation run once even when threads meet here.
    static const CodeTexts table = [] {
        CodeTexts t;
        for (int factor = 0; factor < FactorCount; ++factor)
            for (int liked = 0; liked < TabledCounts; ++liked)
                for (int disliked = 0; disliked < TabledCounts; ++disliked)
                    t[factor][liked][disliked] = MakeProfileCode(factor, liked, disliked);
        return t;
    }();
    return table;
}

} // namespace

// The view points into the table or into spare. In the second case it holds only until spare is
// changed or destroyed, so callers should use or copy it before the next call with the same spare.
std::string_view ProfileCodeText(int factor, int liked, int disliked, std::string& spare) {
    // Both counts are checked from below as well, since stored counts are signed and would
    // otherwise index before the table. The factor is not checked: it must be from 0 to
    // FactorCount - 1.
    if (liked >= 0 && liked < TabledCounts && disliked >= 0 && disliked < TabledCounts) {
        return CodeTextTable()[factor][liked][disliked];
    }
    spare = MakeProfileCode(factor, liked, disliked);
    return spare;
}

std::string MainCodeLine(const ChoiceCounts& counts) {
    return CodeLine(MainProfile(counts));
}

std::string SecondPlanCodeLine(const ChoiceCounts& counts) {
    return CodeLine(SecondPlanCounts(counts));
}

const std::array<std::string, 32>& CountColumnNames() {
    static const std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        for (int factor = 0; factor < FactorCount; ++factor) {
            std::string name(FactorNames[factor]);
            // Names are placed by the same index functions that MainSign uses to read counts, so a
            // name and its count share an index whatever the layout is.
            n[LikedIndex(factor)] = "main_" + name + "_liked";
            n[DislikedIndex(factor)] = "main_" + name + "_disliked";
            n[ComparativeLikedIndex(factor)] = "comparative_" + name + "_liked";
            n[ComparativeDislikedIndex(factor)] = "comparative_" + name + "_disliked";
        }
        return n;
    }();
    return names;
}
