// Spreadsheets where their libraries are not built (the Windows version): never available.
#include "tavtool/xlsx_table.h"

namespace {

// Said in Russian as it stands: this version has no catalogue to look the text up in.
constexpr const char* NotInThisVersion = "в этой версии tavtool нет электронных таблиц (xlsx)";

} // namespace

bool SpreadsheetsAvailable() {
    return false;
}

bool WriteSpreadsheet(const std::string&, const std::vector<std::string>&,
                      const std::vector<std::vector<SheetCell>>&, std::string&,
                      std::string& reason) {
    reason = NotInThisVersion;
    return false;
}

bool ReadSpreadsheet(const std::string&, std::vector<SheetRow>&, std::string& reason) {
    reason = NotInThisVersion;
    return false;
}
