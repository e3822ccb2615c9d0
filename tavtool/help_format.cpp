// A help formatter that counts characters: the argument library pads by bytes.
#include "tavtool/help_format.h"

#include <sstream>
#include <string>

#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

// One help line: the name in a column of width characters, then the description, its
// further lines indented as far.
std::string HelpLine(const std::string& name, const std::string& description, std::size_t width) {
    std::string line = "  " + name;
    const std::size_t length = Utf8Length(line);
    if (!description.empty()) {
        if (length >= width)
            line += "\n" + std::string(width, ' ');
        else
            line += std::string(width - length, ' ');
        for (char c : description) {
            line += c;
            if (c == '\n')
                line += std::string(width, ' ');
        }
    }
    return line + "\n";
}

// The library's interface for formatters is a class to derive from: this is the one
// place the program does so.
class CharacterFormatter : public CLI::Formatter {
  public:
    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        return HelpLine(make_option_name(opt, is_positional) + make_option_opts(opt),
                        make_option_desc(opt), get_column_width());
    }
    std::string make_subcommand(const CLI::App* sub) const override {
        return HelpLine(sub->get_display_name(true), sub->get_description(), get_column_width());
    }
};

} // namespace

std::shared_ptr<CLI::Formatter> MakeHelpFormatter() {
    auto formatter = std::make_shared<CharacterFormatter>();
    const char* labels[] = {"Usage",    "OPTIONS",     "SUBCOMMAND", "SUBCOMMANDS",
                            "REQUIRED", "Positionals", "TEXT",       "INT",
                            "UINT",     "Needs",       "Excludes",   "Env"};
    for (const char* label : labels)
        formatter->label(label, Tr(label));
    formatter->column_width(34);
    return formatter;
}
