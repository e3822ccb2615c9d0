// Reading and writing tav.cfg: a small text of "name=value" lines.
#include "formats/settings_file.h"

#include <string_view>
#include <vector>

#include "platform/file.h"

namespace {

// A settings file is a few lines; anything larger is no settings file.
constexpr std::size_t SettingsLimit = 64 * 1024;

constexpr std::string_view BaseName = "base";
constexpr std::string_view PresenterName = "presenter";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The name of a "name=value" line, empty for a comment, an empty line or no '='.
std::string_view NameOf(std::string_view line, std::string_view& value) {
    line = Trimmed(line);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
        return {};
    value = Trimmed(line.substr(equals + 1));
    return Trimmed(line.substr(0, equals));
}

// The file's text, or empty when there is none.
IoResult ReadWholeText(const char* path, std::string& text) {
    text.clear();
    FileHandle file;
    IoResult opened = OpenFile(file, path, FileAccess::Read);
    if (opened == IoFileMissing)
        return IoOk;
    if (opened != IoOk)
        return opened;
    int64_t size = 0;
    IoResult result = FileSize(file, size);
    if (result == IoOk && size > int64_t(SettingsLimit))
        result = IoTooLarge;
    if (result == IoOk) {
        text.resize(std::size_t(size));
        std::size_t got = 0;
        result = ReadFileAt(file, 0, text.data(), text.size(), got);
        text.resize(got);
    }
    IoResult closed = CloseFile(file);
    return result != IoOk ? result : closed;
}

template <typename Visit> void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

} // namespace

IoResult ReadSettingsFile(const char* path, Settings& settings) {
    settings = {};
    std::string text;
    if (IoResult read = ReadWholeText(path, text); read != IoOk)
        return read;
    ForEachLine(text, [&](std::string_view line) {
        std::string_view value;
        const std::string_view name = NameOf(line, value);
        if (name == BaseName)
            settings.base = value;
        else if (name == PresenterName)
            settings.presenter = value;
    });
    return IoOk;
}

IoResult WriteSettingsFile(const char* path, const Settings& settings) {
    std::string old;
    if (IoResult read = ReadWholeText(path, old); read != IoOk)
        return read;
    std::string text;
    ForEachLine(old, [&](std::string_view line) {
        std::string_view value;
        const std::string_view name = NameOf(line, value);
        if (name == BaseName || name == PresenterName)
            return;
        text.append(line);
        text += '\n';
    });
    if (!settings.base.empty())
        text += std::string(BaseName) + "=" + settings.base + "\n";
    if (!settings.presenter.empty())
        text += std::string(PresenterName) + "=" + settings.presenter + "\n";
    return ReplaceWholeFile(path, text.data(), text.size());
}
