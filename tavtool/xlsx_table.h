// Tables as spreadsheets (xlsx): cells written with their types, so a spreadsheet guesses
// nothing, and a spreadsheet read back as rows of texts.
#pragma once

#include <string>
#include <vector>

struct SheetCell {
    enum class Kind { Text, Number, Date };
    Kind kind = Kind::Text;
    std::string text; // Text: UTF-8
    long long number = 0;
    int year = 0, month = 0, day = 0; // Date
};

// Whether this build reads and writes spreadsheets.
bool SpreadsheetsAvailable();

// Writes one sheet, the header row in bold text cells and then the rows, to path (written
// beside it and renamed over it), or into bytes when path is empty. False with the reason in
// words (UTF-8) when it cannot.
bool WriteSpreadsheet(const std::string& path, const std::vector<std::string>& header,
                      const std::vector<std::vector<SheetCell>>& rows, std::string& bytes,
                      std::string& reason);

// The first sheet of the file as rows of texts: a text cell as it stands, a whole number in
// digits, a date cell in ISO form (YYYY-MM-DD), an empty cell as "". Rows keep their number
// (from 1) in the sheet. False with the reason when the file is no spreadsheet.
struct SheetRow {
    int number = 0;
    std::vector<std::string> cells;
};
bool ReadSpreadsheet(const std::string& path, std::vector<SheetRow>& rows, std::string& reason);
