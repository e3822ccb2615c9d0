// Spreadsheets where their libraries are not built (the Windows version): never available.
#include "tavtool/translation.h"
#include "tavtool/xlsx_table.h"

bool SpreadsheetsAvailable() {
    return false;
}

bool WriteSpreadsheet(const std::string&, const std::vector<std::string>&,
                      const std::vector<std::vector<SheetCell>>&, std::string&,
                      std::string& reason) {
    reason = Tr("spreadsheets (xlsx) are not in this version of tavtool");
    return false;
}

bool ReadSpreadsheet(const std::string&, std::vector<SheetRow>&, std::string& reason) {
    reason = Tr("spreadsheets (xlsx) are not in this version of tavtool");
    return false;
}
