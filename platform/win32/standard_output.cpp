// Standard output and error on Windows: a console takes text through its wide-character
// output, whatever its code page; a file or pipe takes the UTF-8 bytes.
#include <windows.h>

#include <cerrno>
#include <io.h>
#include <string>

#include "platform/machine.h"

namespace {

// The start of a character cut off at the end of one write, kept for the next; per stream.
std::string PendingBytes[3];

// How many bytes at the end of text begin a UTF-8 character that is not complete yet.
std::size_t IncompleteTail(const std::string& text) {
    std::size_t back = 0;
    while (back < text.size() && back < 4) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - 1 - back]);
        ++back;
        if ((c & 0xC0) != 0x80) {
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
    }
    return 0;
}

int WriteToConsole(HANDLE console, int fd, const char* bytes, std::size_t size) {
    std::string text = PendingBytes[fd] + std::string(bytes, size);
    const std::size_t tail = IncompleteTail(text);
    PendingBytes[fd] = text.substr(text.size() - tail);
    text.resize(text.size() - tail);
    if (text.empty())
        return 0;
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (wide <= 0)
        return EILSEQ;
    std::wstring characters(std::size_t(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), characters.data(), wide);
    const wchar_t* from = characters.data();
    DWORD left = DWORD(characters.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, from, left, &written, nullptr) || written == 0)
            return EIO;
        from += written;
        left -= written;
    }
    return 0;
}

} // namespace

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

int WriteStandardStream(int fd, const char* bytes, std::size_t size) {
    HANDLE handle = GetStdHandle(fd == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if ((fd == 1 || fd == 2) && GetConsoleMode(handle, &mode))
        return WriteToConsole(handle, fd, bytes, size);
    while (size > 0) {
        const unsigned chunk = size > 0x40000000 ? 0x40000000u : unsigned(size);
        const int n = _write(fd, bytes, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes += n;
        size -= std::size_t(n);
    }
    return 0;
}
