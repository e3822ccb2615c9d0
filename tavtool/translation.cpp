// Looking texts up in tavtool's gettext catalogue; without libintl every text stays English.
#include "tavtool/translation.h"

#if TAV_TOOL_GETTEXT
#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>
#endif

namespace {

#if TAV_TOOL_GETTEXT
constexpr const char* Domain = "tavtool";

// The catalogue's folder: locale/ beside the program as built and in run/, else the installed
// tree's share/locale, from PREFIX/bin where tavtool is installed.
std::string CatalogueFolder(const char* programPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        program = fs::absolute(programPath, error);
    const fs::path beside = program.parent_path() / "locale";
    if (fs::is_directory(beside, error))
        return beside.string();
    return (program.parent_path() / ".." / "share" / "locale").lexically_normal().string();
}
#endif

} // namespace

void StartTranslation([[maybe_unused]] const char* programPath) {
#if TAV_TOOL_GETTEXT
    // A locale that is not installed leaves the C locale, and with it English.
    static_cast<void>(std::setlocale(LC_ALL, ""));
    // Numbers and the like stay as the program writes them; only the messages translate.
    static_cast<void>(std::setlocale(LC_NUMERIC, "C"));
    bindtextdomain(Domain, CatalogueFolder(programPath).c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
    textdomain(Domain);
#endif
}

std::string Tr(const char* english) {
#if TAV_TOOL_GETTEXT
    return dgettext(Domain, english);
#else
    return english;
#endif
}

std::string TrN(const char* singular, const char* plural, long long n) {
#if TAV_TOOL_GETTEXT
    return dngettext(Domain, singular, plural, static_cast<unsigned long>(n < 0 ? -n : n));
#else
    return n == 1 ? singular : plural;
#endif
}

std::string FormatParts(std::string_view pattern, const std::string* parts, std::size_t count) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (next < count)
                text += parts[next++];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
