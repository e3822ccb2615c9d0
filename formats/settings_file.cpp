// tav.cfg read line by line; a rewrite keeps the lines it does not own, in their order.
#include "formats/settings_file.h"

#include <string_view>
#include <vector>

#include "platform/file.h"

namespace {

// Far more than a few settings; keeps a giant file from being read whole.
inline constexpr std::size_t SettingsReadLimit = 64 * 1024;

// A rewrite puts out text alone; name and value serve the lookup. Lines of other names thus keep
// their spacing exactly.
struct SettingsLine {
    std::string text; // the line as it stands, without its line end
    std::string name; // empty for a comment, a blank line or one without "="
    std::string value;
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // Lines are split at the line feed only, so a file with CR LF ends leaves a carriage return
    // here: "screen\r" becomes "screen".
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

SettingsLine ParseLine(std::string_view text) {
    SettingsLine line{std::string(text), {}, {}};
    std::string_view content = Trimmed(text);
    if (content.empty() || content.front() == '#')
        return line;
    // The first "=" divides the line and later ones stay in the value: "base = a=b" gives "base"
    // and "a=b".
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.name = Trimmed(content.substr(0, equals));
    line.value = Trimmed(content.substr(equals + 1));
    return line;
}

IoResult ReadLines(const char* path, std::vector<SettingsLine>& lines) {
    lines.clear();
    FileHandle file;
    if (IoResult opened = OpenFile(file, path, FileAccess::Read); opened != IoOk)
        return opened;
    std::string bytes(SettingsReadLimit, '\0');
    std::size_t got = 0;
    IoResult read = ReadFileAt(file, 0, bytes.data(), bytes.size(), got);
    IoResult closed = CloseFile(file);
    if (read != IoOk)
        return read;
    if (closed != IoOk)
        return closed;
    bytes.resize(got);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a line feed ends with the bytes. A line feed at the very end adds no
        // empty line: "a\nb\n" gives two lines.
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(ParseLine(std::string_view(bytes).substr(at, end - at)));
        at = end + 1;
    }
    return IoOk;
}

// Called in file order, so when a name is repeated its last line wins.
void Take(const SettingsLine& line, Settings& settings) {
    if (line.name == "base")
        settings.base = line.value;
    else if (line.name == "presenter")
        settings.presenter = line.value;
}

// Builds text anew along with the parts, so spaces once around the name, "=" or value are not
// carried over.
SettingsLine NamedLine(const std::string& name, const std::string& value) {
    std::string text = name;
    text += '=';
    text += value;
    return {text, name, value};
}

// The one line of a known name: the first keeps its place, later ones go.
void Put(std::vector<SettingsLine>& lines, const std::string& name, const std::string& value) {
    bool placed = false;
    std::vector<SettingsLine> kept;
    for (SettingsLine& line : lines) {
        if (line.name != name) {
            kept.push_back(std::move(line));
            continue;
        }
        // An empty value drops the setting: none of its lines is kept and none is added, so it
        // reads back as empty.
        if (!placed && !value.empty())
            kept.push_back(NamedLine(name, value));
        // Set even when nothing was put out; it marks that the name has been met, so later
        // duplicates are dropped.
        placed = true;
    }
    if (!placed && !value.empty())
        kept.push_back(NamedLine(name, value));
    lines = std::move(kept);
}

} // namespace

IoResult ReadSettingsFile(const char* path, Settings& settings) {
    // Cleared before reading, so a missing file or a failed read leaves no values from an earlier
    // call.
    settings = {};
    std::vector<SettingsLine> lines;
    IoResult read = ReadLines(path, lines);
    if (read == IoFileMissing)
        return IoOk;
    if (read != IoOk)
        return read;
    for (const SettingsLine& line : lines)
        Take(line, settings);
    return IoOk;
}

IoResult WriteSettingsFile(const char* path, const Settings& settings) {
    std::vector<SettingsLine> lines;
    // Only a missing file may start from no lines. Any other failure stops here, before the
    // replacement could wipe out lines that were not read.
    if (IoResult read = ReadLines(path, lines); read != IoOk && read != IoFileMissing)
        return read;
    Put(lines, "base", settings.base);
    Put(lines, "presenter", settings.presenter);
    std::string text;
    // Each line gets a line feed, even a last one that had none. A carriage return still in the
    // text of a kept line goes out with it.
    for (const SettingsLine& line : lines)
        text += line.text + "\n";
    return ReplaceWholeFile(path, text.data(), text.size());
}
