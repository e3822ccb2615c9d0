// The files of the documents, written through the file layer's whole-file replacement.
#include "documents/document_file.h"

#include <cctype>
#include <ctime>

#include "platform/file.h"

namespace {

// Picks a format from a name's ending, replaces whole files in a begin, write, commit sequence,
// and formats the local date for the footers. The ending must be passed in lower case, because
// only the name's characters are folded before they are compared.
bool EndsWithNoCase(std::string_view name, std::string_view end) {
    if (name.size() < end.size())
        return false;
    name.remove_prefix(name.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(uint8_t(name[i])) != end[i])
            return false;
    return true;
}

} // namespace

bool FormatOfName(std::string_view name, DocumentFormat& format) {
    if (EndsWithNoCase(name, ".pdf"))
        format = DocumentFormat::Pdf;
    else if (EndsWithNoCase(name, ".png"))
        format = DocumentFormat::Png;
    else if (EndsWithNoCase(name, ".svg"))
        format = DocumentFormat::Svg;
    else
        return false;
    return true;
}

IoResult WriteDocumentFile(const std::string& path, std::string_view bytes) {
    ReplacementFile replacement;
    if (IoResult begun = BeginReplacement(replacement, path); begun != IoOk)
        return begun;
    if (IoResult written = WriteFileAt(replacement.file, 0, bytes.data(), bytes.size());
        written != IoOk) {
        // A failed write drops the replacement first, so the caller gets the write's own error and
        // path is never switched to half-written content.
        AbandonReplacement(replacement);
        return written;
    }
    return CommitReplacement(replacement);
}

std::string TodayShown() {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // DD.MM.YYYY needs ten characters and a terminator, so 16 are enough; strftime returns the
    // length without the terminator.
    char date[16];
    return std::string(date, std::strftime(date, sizeof date, "%d.%m.%Y", &local));
}
