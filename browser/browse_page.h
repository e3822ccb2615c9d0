// The browser's page of 18 records read by position, and the search by surname.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/base_record.h"
#include "common/io_result.h"
#include "database/base_file.h"

inline constexpr int PageRows = 18;
inline constexpr std::size_t RowWidth = 77;
// The record-information window shows this much of the line.
inline constexpr std::size_t InfoCopyWidth = 78;

struct BrowsePage {
    int16_t start = 0; // the index shown on the first row
    std::array<std::string, PageRows> rows;
    std::array<std::string, PageRows> infos;
    // The stored bytes behind each row, so that a deletion or an edit acts only on the
    // record the examiner saw.
    std::array<BaseRecordBytes, PageRows> records = {};
};

// Record n's row: its number from column 1, date from 5, surname from 16, age right-aligned
// in 37-38, sex in 42, and from 44 one character per count (the digit for 0 to 9). A number
// of five digits keeps its last four in columns 1-4, so every other column stays in place.
std::string BrowseRowText(int n, const BaseRecord& record);

// The line the record-information window opens with for record n when its row shows the
// number cut to four digits ("N 12767"); empty when the row shows it whole.
std::string FullNumberLine(int n);

// Rows from start on, up to the last live record; the rows behind it are blank. The page's
// records are one read: when it fails, every row is blank and its code is given.
IoResult FillPage(BaseFile& base, BrowsePage& page, int16_t start, int16_t last);

// The first record after cursor, up to last, whose surname is the given one as a whole,
// character for character; found is -1 when there is none.
IoResult FindSurname(BaseFile& base, int16_t cursor, int16_t last, std::string_view surname,
                     int16_t& found);
