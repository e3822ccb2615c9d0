// The printer device "PRN" on Windows: the default printer through GDI, 60 lines a page in
// a monospaced font, the text from CP866.
#include "platform/printer.h"

#include <windows.h>

#include <winspool.h>

#include <string>
#include <vector>

#include "common/cp866.h"

namespace {

// Prints CP866 text by drawing it line by line through GDI. PrintText finds the default printer's
// name, PrintOnDefaultPrinter opens the device and the document, and PrintPages lays out the lines
// that PrintedLines has split and converted. Error codes travel up as plain integers with 0 for
// success. Once the document is started, a failure leads to AbortDoc, so that the job is dropped.
constexpr int LinesPerPage = 60;
// What the user is shown when the printer takes the job but fails it: the device write
// fault of the PC's run-time.
constexpr int PrinterFailed = 160;

// Call it straight after the failed call, before another one changes the last error. The fallback
// keeps a failure without an error code from being taken for success.
int LastErrorOr(int fallback) {
    DWORD error = GetLastError();
    return error != 0 ? int(error) : fallback;
}

// The text "a\r\nb\n" gives the two lines a and b: a final line feed adds no empty line, and empty
// text gives no lines at all.
std::vector<std::wstring> PrintedLines(std::string_view cp866) {
    std::vector<std::wstring> lines(1);
    for (char c : cp866) {
        auto byte = uint8_t(c);
        if (byte == '\n')
            lines.emplace_back();
        else if (byte != '\r')
            lines.back() += wchar_t(Cp866ToUnicode(byte));
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// Owns the device context, so each early return of PrintOnDefaultPrinter releases it.
struct PrinterDc {
    HDC dc = nullptr;
    ~PrinterDc() {
        if (dc != nullptr)
            DeleteDC(dc);
    }
};

// Prints the lines, a form feed or every 60th line starting a new page.
int PrintPages(HDC dc, const std::vector<std::wstring>& lines) {
    int pageHeight = GetDeviceCaps(dc, VERTRES);
    // Six spare lines make the margins, three above and three below. On a page 6600 units high a
    // line takes 100, and the 60 rows run from 300 to 6300.
    int lineHeight = pageHeight / (LinesPerPage + 6);
    HFONT font = CreateFontW(-lineHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FIXED_PITCH | FF_MODERN, L"Courier New");
    HGDIOBJ previous = SelectObject(dc, font);
    int result = 0;
    // Starts as if a page were full, so the first line opens a page, and a form feed at its front
    // does not leave a blank one before it.
    int row = LinesPerPage;
    bool pageOpen = false;
    for (std::size_t i = 0; i < lines.size() && result == 0; ++i) {
        std::wstring line = lines[i];
        bool formFeed = !line.empty() && line.front() == L'\x0C';
        if (formFeed)
            line.erase(0, 1);
        if (row >= LinesPerPage || formFeed) {
            if (pageOpen && EndPage(dc) <= 0)
                result = LastErrorOr(PrinterFailed);
            if (result == 0 && StartPage(dc) <= 0)
                result = LastErrorOr(PrinterFailed);
            // When a page could not be ended or started, none counts as open, and the EndPage
            // after the loop is skipped.
            pageOpen = result == 0;
            row = 0;
        }
        if (result == 0 && !line.empty() &&
            !TextOutW(dc, lineHeight * 3, lineHeight * (3 + row), line.c_str(), int(line.size())))
            result = LastErrorOr(PrinterFailed);
        ++row;
    }
    if (pageOpen && EndPage(dc) <= 0 && result == 0)
        result = LastErrorOr(PrinterFailed);
    // The font has to be out of the device context before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
    return result;
}

int PrintOnDefaultPrinter(const std::wstring& name, std::string_view cp866, int& jobId) {
    PrinterDc printer;
    printer.dc = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
    if (printer.dc == nullptr)
        return LastErrorOr(PrinterFailed);
    DOCINFOW document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = L"tavmain";
    jobId = StartDocW(printer.dc, &document);
    if (jobId <= 0)
        return LastErrorOr(PrinterFailed);
    int result = PrintPages(printer.dc, PrintedLines(cp866));
    if (result == 0 && EndDoc(printer.dc) <= 0)
        result = LastErrorOr(PrinterFailed);
    if (result != 0)
        AbortDoc(printer.dc);
    return result;
}

// The job as the spooler names it: the printer's name and the job's number, "Name-12".
std::string JobName(const std::wstring& printer, int jobId) {
    std::string job;
    for (wchar_t c : printer) {
        int code = UnicodeToCp866(char32_t(c));
        job += code >= 0x20 && code <= 0xFF ? char(code) : '?';
    }
    return job + "-" + std::to_string(jobId);
}

} // namespace

// The spooler takes the pages as they are drawn and answers at once: no limit is needed.
PrintOutcome PrintText(std::string_view cp866, int /*limitMs*/) {
    PrintOutcome outcome;
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    std::wstring name(length, L'\0');
    if (length == 0 || !GetDefaultPrinterW(name.data(), &length)) {
        outcome.code = LastErrorOr(ERROR_FILE_NOT_FOUND);
        outcome.fault = PrintFault::NoDefaultPrinter;
        return outcome;
    }
    name.resize(wcslen(name.c_str()));
    int jobId = 0;
    outcome.code = PrintOnDefaultPrinter(name, cp866, jobId);
    if (outcome.code != 0)
        outcome.fault = PrintFault::Other;
    else
        outcome.job = JobName(name, jobId);
    return outcome;
}

// The Windows spooler takes no document file as it is: a drawn document is printed through
// the printer's device context by the document backend instead.
PrintOutcome PrintBytes(std::string_view, int /*limitMs*/) {
    return {int(ERROR_NOT_SUPPORTED), PrintFault::Other, ""};
}
