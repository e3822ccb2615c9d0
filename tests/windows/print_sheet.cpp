// "2" of the formula window on Windows, without its screen: the sheet of the first record's
// subject in tav.BAZ of the current folder, written as tav.pdf and drawn on the default
// printer. Prints the outcome and exits 0 when the sheet went to the printer.
#include <cstdio>

#include "database/base_file.h"
#include "documents/print_sheet.h"
#include "documents/win32/win32_documents.h"

int main() {
    InstallDocumentBackend(Win32DocumentOps());
    BaseFile base;
    if (OpenBaseFileAt(base, BaseFileName) != IoOk) {
        std::fprintf(stderr, "print_sheet: cannot open %s\n", BaseFileName);
        return 66;
    }
    int16_t last = -1;
    if (LastLiveIndex(base, last) != IoOk || last < 0) {
        std::fprintf(stderr, "print_sheet: no live record\n");
        return 65;
    }
    const SheetOutcome outcome = PrintSubjectSheet(base, 0, last);
    std::printf("failure %d code %d fault %d\n", int(outcome.failure), outcome.code,
                int(outcome.print.fault));
    [[maybe_unused]] IoResult closed = CloseBaseFileAt(base);
    return outcome.failure == SheetFailure::None ? 0 : 1;
}
