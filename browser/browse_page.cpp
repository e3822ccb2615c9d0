// The browser's page: row texts column by column, filled from one read of its records; the
// forward search by surname.
#include "browser/browse_page.h"

#include <algorithm>
#include <string_view>

#include "database/base_file.h"

namespace {

// 1-based columns of the row's entries.
constexpr std::size_t NumberColumn = 1, DateColumn = 5, SurnameColumn = 16, AgeColumn = 37,
                      SexColumn = 42, CountsColumn = 44;
// Columns before the date, one of them blank so the number never runs into it.
constexpr std::size_t NumberWidth = DateColumn - NumberColumn - 1;

// Every entry fits the row; anything beyond its end would be dropped.
void Put(std::string& row, std::size_t column, std::string_view text) {
    // Columns count from 1 and string positions from 0. Callers pass column constants up to 44, so
    // the start lies inside the 77-character row and the subtraction for the room left cannot
    // wrap.
    const std::size_t at = column - 1;
    std::copy_n(text.begin(), std::min(text.size(), row.size() - at),
                row.begin() + std::ptrdiff_t(at));
}

// Turns the zero-based index into the number shown and drops leading digits beyond NumberWidth,
// which is 5 - 1 - 1 = 3: index 12766 gives "767", and column 4 stays blank before the date.
std::string RowNumber(int n) {
    std::string number = std::to_string(n + 1);
    if (number.size() > NumberWidth)
        number.erase(0, number.size() - NumberWidth);
    return number;
}

} // namespace

std::string FullNumberLine(int n) {
    std::string number = std::to_string(n + 1);
    // The same limit as in RowNumber, so this line appears exactly when the row's number was cut.
    if (number.size() <= NumberWidth)
        return {};
    return "N " + number;
}

namespace {

std::string AgeText(uint8_t age) {
    std::string text = std::to_string(age);
    if (text.size() < 2)
        text.insert(0, 1, ' ');
    return text;
}

} // namespace

std::string BrowseRowText(int n, const BaseRecord& record) {
    std::string row(RowWidth, ' ');
    Put(row, NumberColumn, RowNumber(n));
    Put(row, DateColumn, record.date.View());
    Put(row, SurnameColumn, record.surname.View());
    Put(row, AgeColumn, AgeText(record.age));
    Put(row, SexColumn, std::string_view(reinterpret_cast<const char*>(&record.sex), 1));
    std::string counts;
    // One character per count keeps all 32 in columns 44 to 75. A count above 9 gives the
    // character that follows the digits, 10 becoming ':'.
    for (int16_t count : record.counts)
        counts += char(uint8_t('0' + count));
    Put(row, CountsColumn, counts);
    return row;
}

IoResult FillPage(BaseFile& base, BrowsePage& page, int16_t start, int16_t last) {
    page.start = start;
    // Clearing comes before the early return and the read, so no row of the previous page survives
    // an empty range or a short last page.
    page.rows.fill(std::string(RowWidth, ' '));
    page.infos.fill({});
    page.records.fill({});
    if (start > last)
        return IoOk;
    // Added as int because start + 17 can exceed int16_t near 32767; the minimum with last fits
    // again. With start 20 and last 30, rows 0 to 10 are filled and seven stay blank.
    const int16_t end = int16_t(std::min(int(last), start + PageRows - 1));
    return ScanBaseRecords(base, start, end,
                           [&](int16_t n, std::span<const uint8_t, BaseRecordSize> bytes) {
                               const BaseRecord record = DecodeBaseRecord(bytes);
                               const std::size_t row = std::size_t(n - start);
                               page.rows[row] = BrowseRowText(n, record);
                               std::string_view info = record.info.View();
                               page.infos[row] = std::string(info.substr(0, InfoCopyWidth));
                               // The raw bytes are kept rather than encoded again from the record,
                               // since decoding clamps lengths and encoding zeroes what lies
                               // behind a value, so the result could differ from what is stored.
                               std::copy(bytes.begin(), bytes.end(), page.records[row].begin());
                               return true;
                           });
}

IoResult FindSurname(BaseFile& base, int16_t cursor, int16_t last, std::string_view surname,
                     int16_t& found) {
    found = -1;
    // Starting behind the cursor lets a repeated search move on to the next namesake; it does not
    // wrap round to the first record.
    return ScanBaseRecords(base, int16_t(cursor + 1), last,
                           [&](int16_t n, std::span<const uint8_t, BaseRecordSize> bytes) {
                               if (StoredSurname(bytes) != surname)
                                   return true;
                               found = n;
                               return false;
                           });
}
