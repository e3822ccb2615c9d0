// tavtool: the database and the scoring of the system from the command line.
#include <CLI/CLI.hpp>

#include "platform/machine.h"
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "database/base_file.h"
#include "formats/settings_file.h"
#if defined(TAV_DOCUMENT_BACKEND) && defined(_WIN32)
#include "documents/win32/win32_documents.h"
#elif defined(TAV_DOCUMENT_BACKEND)
#include "documents/cairo/cairo_documents.h"
#endif
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/help_format.h"
#include "tavtool/messages.h"
#include "tavtool/output.h"
#include "tavtool/record_text.h"
#include "tavtool/sheet_command.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

// The values the parser writes into. The options hold references to these fields, so one Arguments
// object has to stay in place from DefineCommands until the parse is done. Several subcommands
// share a field, which works because a run accepts just one subcommand.
struct Arguments {
    std::string base = BaseFileName;
    std::string table;
    std::string surname;
    bool analysis = false;
    // The check on --last starts at 1, so 0 here can only mean that the option was not given.
    int last = 0;
    bool json = false;
    std::string format = "csv";
    std::string exportOutput;
    // Empty when --delimiter was not given; SeparatorOf then lets the format decide, or answers 0.
    std::string delimiter;
    std::string encoding = "utf-8";
    bool bom = false;
    // Used by both export and import, in opposite directions: one leaves out the protecting
    // apostrophe, the other keeps it as text.
    bool raw = false;
    bool skipInvalid = false;
    bool allowDuplicates = false;
    std::string sex;
    StatsFilter filter;
    std::string method = "profession";
    ReportRequest report;
    SheetRequest sheet;
    int sheetRecord = 0; // as given, counted from 1; 0 for none
    std::vector<std::string> texts;
    // Kept apart from method, which starts as "profession": here an empty text still says that
    // texts was called without --method.
    std::string textsMethod;
    // The FILE arguments of the commands that take one: when none was given, the working
    // folder's tav.cfg may name the database.
    std::vector<CLI::Option*> baseOptions;
    std::string textsAgainst;
};

// The argument library's checks, their complaints in the user's language: one of the values.
CLI::Validator OneOf(const std::vector<std::string>& values) {
    // Two forms of the same list. For csv, tsv and xlsx, shown becomes "csv, tsv, xlsx" for the
    // complaint and listed becomes "csv,tsv,xlsx", put in braces for the help.
    std::string shown, listed;
    for (const std::string& v : values) {
        shown += (shown.empty() ? "" : ", ") + v;
        listed += (listed.empty() ? "" : ",") + v;
    }
    // The library takes an empty answer as a pass and any other text as the complaint. The
    // captures are copies because the validator is called during the parse, long after this
    // function has returned.
    return {[values, shown](std::string& value) -> std::string {
                for (const std::string& v : values)
                    if (value == v)
                        return {};
                return Format(Tr("%s is none of %s"), ShownUtf8(value), shown);
            },
            "{" + listed + "}"};
}

// A whole number from lowest to highest.
CLI::Validator WholeFrom(int lowest, int highest) {
    // from_chars takes no leading blank or plus sign and reports an empty or overflowing text as
    // an error. With 30 to 600, "300" passes; "12a" fails because reading stops before the end,
    // and "20" fails on the range.
    return {[lowest, highest](std::string& value) -> std::string {
                int number = 0;
                const char* end = value.data() + value.size();
                auto [stop, failed] = std::from_chars(value.data(), end, number);
                if (failed == std::errc() && stop == end && number >= lowest && number <= highest)
                    return {};
                return Format(Tr("%s is not a whole number from %s to %s"), ShownUtf8(value),
                              lowest, highest);
            },
            Format("[%s-%s]", lowest, highest)};
}

// A build without the drawn documents keeps sheet and report --pdf only to say so: its help
// and its list of subcommands leave them out.
constexpr bool DrawnDocuments = TAV_DRAWN_DOCUMENTS != 0;

// Decides only what is shown. In a build without drawn documents sheet is still defined and still
// parsed, so calling it reaches RunSheet.
bool Offered(std::string_view command) {
    return DrawnDocuments || command != "sheet";
}

// Each subcommand gets its own FILE option, yet all of them write to args.base. The option is
// remembered because the value alone cannot tell a typed default name from no name at all;
// BaseGiven asks the options instead.
void AddBaseFile(CLI::App* command, Arguments& args) {
    args.baseOptions.push_back(
        command->add_option("FILE", args.base, Tr("the database file (else tav.cfg's base line)"))
            ->capture_default_str());
}

// The "base" line of the working folder's tav.cfg into base, when there is one.
IoResult SettingsBase(std::string& base) {
    // base is left as it was when reading fails or the settings name no database, so callers put
    // the fallback in it beforehand. Both callers end the command on any result but IoOk.
    Settings settings;
    IoResult read = ReadSettingsFile(SettingsFileName, settings);
    if (read == IoOk && !settings.base.empty())
        base = settings.base;
    return read;
}

bool BaseGiven(const Arguments& args) {
    // Options of subcommands that were not called have a count of 0, so going through all of them
    // is the same as asking the one that was parsed.
    for (const CLI::Option* option : args.baseOptions)
        if (option->count() > 0)
            return true;
    return false;
}

// The options export and import have in common, bound to the same fields. reading changes the help
// texts only; the accepted values are the same for both.
void AddTableOptions(CLI::App* command, Arguments& args, bool reading) {
    command
        ->add_option("--format", args.format,
                     Tr("csv (RFC 4180), tsv (tab-separated) or xlsx (a spreadsheet with typed "
                        "cells)"))
        ->check(OneOf({"csv", "tsv", "xlsx"}))
        ->capture_default_str();
    command
        ->add_option("--delimiter", args.delimiter,
                     reading ? Tr("the CSV separator: comma, semicolon or tab (by the header)")
                             : Tr("the CSV separator: comma, semicolon or tab (comma)"))
        ->check(OneOf({",", ";", "tab", "comma", "semicolon"}));
    command->add_flag("--raw", args.raw,
                      reading ? Tr("keep an apostrophe before =, +, - or @ as part of the text")
                              : Tr("write texts starting with =, +, - or @ without the "
                                   "apostrophe that keeps spreadsheets from computing them"));
}

// The separator asked for, or 0 when neither option settles it. The format is looked at first, so
// --format tsv gives a tab even next to --delimiter ";". Export answers 0 with the format's own
// separator, while import hands the 0 on to ImportTable.
char SeparatorOf(const std::string& delimiter, const std::string& format) {
    if (format == "tsv" || delimiter == "tab")
        return '\t';
    if (delimiter == ";" || delimiter == "semicolon")
        return ';';
    if (delimiter == "," || delimiter == "comma")
        return ',';
    return 0;
}

struct Commands;
// Declared ahead because DefineCommands calls it midway, which sets the place of sheet among the
// subcommands: after report and before texts.
void DefineSheet(CLI::App& app, Arguments& args, Commands& c);

// Every subcommand and its arguments; the subcommand given is the one parsed.
struct Commands {
    // These point at objects owned by the app that DefineCommands was given, so they are valid
    // only as long as that app lives. RunCommand asks each for parsed() to find the subcommand
    // that was called.
    CLI::App* exportBase;
    CLI::App* import;
    CLI::App* series;
    CLI::App* check;
    CLI::App* stats;
    CLI::App* report;
    CLI::App* sheet;
    CLI::App* texts;
};

// Builds the whole command line before anything is parsed. Descriptions go through Tr at this
// moment, so the translation has to be started earlier, as main does.
Commands DefineCommands(CLI::App& app, Arguments& args) {
    Commands c{};
    c.exportBase = app.add_subcommand("export", Tr("every live record as one CSV row, on stdout"));
    AddTableOptions(c.exportBase, args, false);
    c.exportBase->add_flag("--bom", args.bom,
                           Tr("begin with a byte order mark, for spreadsheets that need one"));
    // Accepted by the parser with every format; RunCommand turns it down unless the format is
    // xlsx, since a text table goes to stdout.
    c.exportBase->add_option("-o,--output", args.exportOutput,
                             Tr("the file of --format xlsx (stdout when not given)"));
    AddBaseFile(c.exportBase, args);

    c.import = app.add_subcommand(
        "import",
        Tr("append the examinations of a table with the export's columns (- reads stdin)"));
    AddTableOptions(c.import, args, true);
    c.import
        ->add_option("--encoding", args.encoding,
                     Tr("the table's characters: utf-8, or cp1251 (Windows Cyrillic)"))
        ->check(OneOf({"utf-8", "utf8", "cp1251", "windows-1251"}))
        ->capture_default_str();
    c.import->add_flag("--skip-invalid", args.skipInvalid,
                       Tr("import the rows that pass even when others are rejected"));
    c.import->add_flag("--allow-duplicates", args.allowDuplicates,
                       Tr("import records equal in every field to one already in the base"));
    // Positional arguments are filled in the order they are added, so TABLE has to come before the
    // FILE of AddBaseFile: in "import new.csv my.dat" the first is the table and the second the
    // database.
    c.import->add_option("TABLE", args.table, Tr("the table to import"))->required();
    AddBaseFile(c.import, args);

    c.series = app.add_subcommand("series", Tr("one subject's examinations and their formula"));
    c.series->add_option("SURNAME", args.surname, Tr("the surname with initials, as stored"))
        ->required();
    // Kept in a variable because --last and --json name it as the option they need: either one
    // without --analysis is a usage error.
    CLI::Option* analysis = c.series->add_flag(
        "--analysis", args.analysis,
        Tr("the series analysis: tension table, quotients, latency proportion, drive class"));
    c.series
        ->add_option("--last", args.last,
                     Tr("analyse only the last N examinations by date (the drive class needs 10)"))
        ->check(CLI::Range(1, int(INT16_MAX)))
        ->needs(analysis);
    c.series->add_flag("--json", args.json, Tr("the analysis as one JSON object"))->needs(analysis);
    AddBaseFile(c.series, args);

    c.check = app.add_subcommand("check", Tr("the soundness of the database file"));
    AddBaseFile(c.check, args);

    c.stats = app.add_subcommand("stats", Tr("how often each reaction sign occurs, per factor"));
    // The accepted letters are Cyrillic and compared byte for byte, so a Latin M is rejected. The
    // option stores the text; RunCommand turns it into the filter's value with SexOf.
    c.stats->add_option("--sex", args.sex, Tr("only the records of one sex"))
        ->check(OneOf({"М", "Ж"}));
    c.stats->add_option("--min-age", args.filter.minAge, Tr("only records of this age or older"))
        ->check(WholeFrom(0, HighestStoredAge));
    c.stats->add_option("--max-age", args.filter.maxAge, Tr("only records of this age or younger"))
        ->check(WholeFrom(0, HighestStoredAge));
    AddBaseFile(c.stats, args);

    c.report = app.add_subcommand("report", Tr("the report for a choice-count file, on stdout"));
    c.report->add_option("--method", args.method, Tr("the text base: tav1.txt or tav.txt"))
        ->check(OneOf({"profession", "psychoanalysis"}))
        ->capture_default_str();
    c.report->add_flag("--second-plan", args.report.secondPlan,
                       Tr("check the totals and, by profession, chart the second plan"));
    c.report->add_flag("--cp866", args.report.cp866, Tr("the stored form: CP866 with CR LF"));
    c.report->add_option("--date", args.report.date, Tr("the header's date, YY/MM/DD (today)"));
    c.report->add_option("--surname", args.report.surname, Tr("the header's surname"));
    c.report->add_option("--sex", args.report.sex, Tr("the header's sex"))
        ->check(OneOf({"М", "Ж"}));
    c.report->add_option("--age", args.report.age, Tr("the header's age"))
        ->check(WholeFrom(0, HighestStoredAge));
    c.report->add_option("--info", args.report.info, Tr("the header's information line"));
    CLI::Option* pdf = c.report->add_flag(
        "--pdf", args.report.pdf, Tr("the report as a drawn document, written to the file of -o"));
    CLI::Option* output =
        c.report->add_option("-o,--output", args.report.outputPath, Tr("the file of --pdf"));
    // An option with an empty group disappears from the help but is still parsed. So --pdf is not
    // reported as an unknown option in such a build; it reaches PrintReport through args.report.
    if (!DrawnDocuments) {
        pdf->group(std::string());
        output->group(std::string());
    }
    c.report->add_option("COUNTS", args.report.countsPath, Tr("the choice-count file (tav.dat)"))
        ->required();
    DefineSheet(app, args, c);

    c.texts = app.add_subcommand("texts", Tr("what to fix in a text base edited by hand"));
    c.texts
        ->add_option("--method", args.textsMethod, Tr("the method the base serves (by its name)"))
        ->check(OneOf({"profession", "psychoanalysis"}));
    c.texts->add_option("--against", args.textsAgainst,
                        Tr("the base as shipped, to tell which key lines moved and which "
                           "sections lost text"));
    c.texts->add_option("FILE", args.texts, Tr("the text bases (tav1.txt and tav.txt)"));
    return c;
}

// Has to agree with the names given to add_subcommand. UnknownCommand refuses a first argument
// that is not listed here before the library sees it, so a subcommand added only in DefineCommands
// could not be called by name.
constexpr const char* CommandNames[] = {"export", "import", "series", "check",
                                        "sheet",  "stats",  "report", "texts"};

// The first argument when it is meant as a subcommand and is none; empty otherwise.
std::string UnknownCommand(int argc, char** argv) {
    // No argument, or one starting with a dash such as --help, is left to the library, which
    // handles flags and a lacking subcommand itself.
    if (argc < 2 || argv[1][0] == '-')
        return {};
    for (const char* name : CommandNames)
        if (std::string_view(argv[1]) == name)
            return {};
    return argv[1];
}

std::string CommandList() {
    // The names as messages show them, joined with ", ". A name that Offered holds back is skipped
    // here though UnknownCommand still accepts it.
    std::string list;
    for (const char* name : CommandNames)
        if (Offered(name))
            list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

void DefineSheet(CLI::App& app, Arguments& args, Commands& c) {
    c.sheet = app.add_subcommand(
        "sheet",
        Tr("one subject's profile sheet: PDF, PNG or SVG by the output's name (PDF on stdout)"));
    // Not marked as required, because --record can take its place. The parser cannot express that
    // choice, so RunSheet checks which combination was given.
    c.sheet->add_option("SURNAME", args.sheet.surname, Tr("the surname with initials, as stored"));
    // A typed 0 fails the check, which leaves 0 free to mean that no record was asked for.
    c.sheet
        ->add_option("--record", args.sheetRecord,
                     Tr("the subject of this record, numbered from 1 as the browser and export "
                        "number them"))
        ->check(WholeFrom(1, int(MaxBaseRecords)));
    c.sheet->add_option("-o,--output", args.sheet.outputPath, Tr("the file: .pdf, .png or .svg"));
    c.sheet->add_flag("--comparative", args.sheet.comparative,
                      Tr("the comparative round under each profile, and the second plan's signs"));
    c.sheet->add_option("--dpi", args.sheet.dpi, Tr("the resolution of a PNG"))
        ->check(WholeFrom(30, 600))
        ->capture_default_str();
    // default_str changes only what the help shows and leaves basePath untouched. RunSheet relies
    // on that: an empty basePath tells it that no file was named. For the same reason this option
    // is not among baseOptions.
    c.sheet->add_option("FILE", args.sheet.basePath, Tr("the database file"))
        ->default_str(BaseFileName);
}

// Sorts out what the positional arguments mean, then finds the database and draws. Without
// --record, record becomes -1 and the subject is found by surname; --record 3 gives index 2. In
// "sheet --record 3 my.dat" the parser puts my.dat into surname, and the swap moves it to
// basePath.
int RunSheet(Arguments& args, Output& out, Output& err) {
    // The record as the user counts it, from 1; the sheet takes the index.
    args.sheet.record = args.sheetRecord - 1;
    // With --record the one positional argument is the database file.
    if (args.sheet.record >= 0 && args.sheet.basePath.empty() && !args.sheet.surname.empty())
        std::swap(args.sheet.basePath, args.sheet.surname);
    // Comes after the swap, and looks at the surname only when no record was given, so --record
    // alone is enough.
    if (args.sheet.record < 0 && args.sheet.surname.empty()) {
        SayProblem(err, Tr("sheet needs a SURNAME or --record N"));
        return ExitTrouble;
    }
    // A file's name alone is the database without the subject: no surname has "." or "/".
    if (args.sheet.record < 0 && args.sheet.basePath.empty() &&
        args.sheet.surname.find_first_of("./") != std::string::npos) {
        SayProblem(err, Format(Tr("sheet needs a SURNAME before the database file %s"),
                               args.sheet.surname));
        return ExitTrouble;
    }
    // After the swap a surname can remain next to a record only if both positional arguments were
    // given, as in "sheet --record 3 NAME my.dat".
    if (args.sheet.record >= 0 && !args.sheet.surname.empty()) {
        SayProblem(err, Tr("sheet takes a SURNAME or --record N, not both"));
        return ExitTrouble;
    }
    // The default name goes in first and the settings may replace it, so a named file wins over
    // tav.cfg, and tav.cfg over the default. The settings are not read at all when a file was
    // named.
    if (args.sheet.basePath.empty()) {
        args.sheet.basePath = BaseFileName;
        if (IoResult read = SettingsBase(args.sheet.basePath); read != IoOk)
            return SayFileError(err, Tr("cannot read"), SettingsFileName, read);
    }
    args.sheet.outputIsTerminal = StandardOutputIsTerminal();
    return MakeSheet(args.sheet, out, err);
}

// Carries out the one parsed subcommand and returns its exit code. Branches return as they go, so
// their order matters: special cases such as xlsx or --analysis stand before the plain form of the
// same subcommand.
int RunCommand(const Commands& c, Arguments& args) {
    Output out(1), err(2);
    // The database the working folder's settings name, as the shell's.
    const bool onBase = c.exportBase->parsed() || c.import->parsed() || c.series->parsed() ||
                        c.check->parsed() || c.stats->parsed();
    // The settings are consulted only for a subcommand that works on args.base and was given no
    // FILE. sheet is absent from onBase because it keeps its own path and does the same in
    // RunSheet.
    if (onBase && !BaseGiven(args)) {
        if (IoResult read = SettingsBase(args.base); read != IoOk)
            return SayFileError(err, Tr("cannot read"), SettingsFileName, read);
    }
    // xlsx comes out as Csv here, which does no harm: export with xlsx returns before format is
    // used, and import marks it separately in options.spreadsheet.
    const TableFormat format = args.format == "tsv" ? TableFormat::Tsv : TableFormat::Csv;
    const char separator = SeparatorOf(args.delimiter, args.format);
    if (c.exportBase->parsed() && args.format == "xlsx")
        return ExportSpreadsheet(args.base, args.exportOutput, out, err);
    // Reached with csv or tsv only. An -o is refused rather than ignored, so that nobody waits for
    // a file while the table runs to stdout.
    if (c.exportBase->parsed() && !args.exportOutput.empty()) {
        SayProblem(err, Tr("-o names the file of --format xlsx; a text table goes to stdout"));
        return ExitTrouble;
    }
    if (c.exportBase->parsed()) {
        TableOptions options = TableOptionsOf(format);
        // 0 means no separator was chosen, and the one set by TableOptionsOf has to stay.
        // "--delimiter semicolon" replaces it with ";".
        if (separator != 0)
            options.separator = separator;
        options.byteOrderMark = args.bom;
        options.raw = args.raw;
        return ExportBase(args.base, options, out, err);
    }
    if (c.import->parsed()) {
        ImportOptions options;
        // A tab-separated table with no --format given is read as the TSV form.
        options.format = format;
        // Passed on even when it is 0, unlike in export: the choice is then left to the import.
        options.separator = separator;
        // Both spellings that the option accepts have to be listed here; anything else that passes
        // its check is UTF-8.
        options.cp1251 = args.encoding == "cp1251" || args.encoding == "windows-1251";
        options.skipInvalid = args.skipInvalid;
        options.allowDuplicates = args.allowDuplicates;
        options.spreadsheet = args.format == "xlsx";
        options.raw = args.raw;
        return ImportTable(args.table, args.base, options, out, err);
    }
    if (c.series->parsed() && args.analysis)
        return ShowSeriesAnalysis({args.surname, args.base, args.last, args.json}, out, err);
    if (c.series->parsed())
        return ShowSeries(args.surname, args.base, out, err);
    if (c.check->parsed())
        return CheckBase(args.base, out, err);
    if (c.sheet->parsed())
        return RunSheet(args, out, err);
    if (c.stats->parsed()) {
        args.filter.sex = SexOf(args.sex);
        return ShowStats(args.base, args.filter, out, err);
    }
    if (c.texts->parsed())
        return CheckTexts(args.texts, args.textsMethod, args.textsAgainst, out, err);
    // What is left is report. The parser guarantees that one subcommand was given, so no test is
    // made; a new subcommand without a branch above would end up here as a report.
    args.report.profession = args.method == "profession";
    return PrintReport(args.report, out, err);
}

// What the argument library found wrong, in the user's language: its own words are English,
// so each kind of error is told anew from the names it gives.
std::string UsageText(const CLI::ParseError& e) {
    // The library's message is taken apart by its English wording, so the searched phrases below
    // have to match the messages of the CLI11 in use.
    std::string text = e.what();
    // The text behind lead, or nothing when lead does not occur.
    auto after = [&](std::string_view lead) {
        const std::size_t at = text.find(lead);
        return at == std::string::npos ? std::string() : text.substr(at + lead.size());
    };
    // The text ahead of tail, or the whole message when tail does not occur, so a name is never
    // lost to a wording that differs.
    auto before = [&](std::string_view tail) {
        const std::size_t at = text.find(tail);
        return at == std::string::npos ? text : text.substr(0, at);
    };
    // One error type serves for two cases: "A subcommand is required" is answered with the list of
    // subcommands, while "TABLE is required" keeps only the name TABLE.
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
        if (text.find("subcommand") != std::string::npos)
            return Format(Tr("say which subcommand: %s"), CommandList());
        return Format(Tr("%s is required"), before(" is required"));
    }
    // The library's sentence ends in "expected: " followed by the surplus arguments, and only
    // those are kept.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr)
        return Format(Tr("not expected: %s"), after("expected: "));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr)
        return Format(Tr("%s needs a value"), before(": "));
    // Our own checks give their complaint after the option's name.
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr)
        return text;
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr)
        return Tr("a value is not of the kind its option takes");
    // For the remaining kinds, among them an option given without the one it needs, such as --last
    // without --analysis.
    return Tr("the arguments are not understood");
}

// The message may quote what the user typed, so WithoutControls is applied to the finished text,
// after the quoted parts are in it.
void SayUsageError(const CLI::ParseError& e) {
    std::cerr << "tavtool: "
              << WithoutControls(Format(Tr("%s (tavtool --help says more)"), UsageText(e))) << '\n';
}

// Sets up the parser, parses and runs the subcommand. Usage problems end here with ExitTrouble,
// before a database or settings file is touched.
int Run(int argc, char** argv) {
    CLI::App app{Tr("tavtool: the examinations database and the scoring from the command line")};
    app.name("tavtool");
    // The formatter and the option defaults are set before DefineCommands because a subcommand
    // copies them from its parent when it is added; set later, they would not reach the
    // subcommands.
    app.formatter(MakeHelpFormatter());
    app.option_defaults()->group(Tr("Options"));
    app.set_help_flag("-h,--help", Tr("print this help and exit"));
    // The text given here is not what gets printed: the version line is written where
    // CallForVersion is caught.
    app.set_version_flag("--version", std::string(), Tr("print the version and exit"));
    // At least one and at most one subcommand. RunCommand and the fields shared in Arguments
    // depend on it.
    app.require_subcommand(1, 1);
    Arguments args;
    Commands commands = DefineCommands(app, args);
    // With an empty filter this gives every defined subcommand; called without an argument it
    // would give only the parsed ones, and nothing has been parsed yet.
    for (CLI::App* command : app.get_subcommands({})) {
        // An empty group is left out of the help.
        command->group(Offered(command->get_name()) ? Tr("Subcommands") : std::string());
        command->set_help_flag("-h,--help", Tr("print this help and exit"));
    }
    // Has to run before the parse so that a mistyped name is answered with the list of subcommands
    // instead of the library's own complaint.
    if (std::string unknown = UnknownCommand(argc, argv); !unknown.empty()) {
        std::cerr << "tavtool: "
                  << WithoutControls(Format(Tr("unknown subcommand %s; the subcommands are %s"),
                                            ShownUtf8(unknown), CommandList()))
                  << '\n';
        return ExitTrouble;
    }
    try {
        // Fills args and marks the subcommand as parsed. Help, version and errors all leave it as
        // exceptions. The help and version types derive from ParseError, so they have to be caught
        // ahead of it or a request for help would count as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // exit prints the help and returns the library's code, which is mapped to the program's
        // own exit codes.
        return app.exit(e, std::cout, std::cerr) == 0 ? ExitOk : ExitTrouble;
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, std::cout, std::cerr) == 0 ? ExitOk : ExitTrouble;
    } catch (const CLI::CallForVersion&) {
        std::cout << "tavtool " << TAV_VERSION << '\n';
        return ExitOk;
    } catch (const CLI::ParseError& e) {
        SayUsageError(e);
        return ExitTrouble;
    }
    return RunCommand(commands, args);
}

} // namespace

int main(int argc, char** argv) {
    // Nothing of the program throws; what the argument library or the memory allocator might
    // throw ends the run with a message rather than an abort.
    try {
        RouteStandardStreams();
        // Before Run, since the option descriptions and messages built there are translated at
        // once.
        StartTranslation(argv[0]);
#if defined(TAV_DOCUMENT_BACKEND) && defined(_WIN32)
        // The backend is chosen at compile time and installed before Run, so it is in place when a
        // subcommand starts to draw.
        InstallDocumentBackend(Win32DocumentOps());
#elif defined(TAV_DOCUMENT_BACKEND)
        InstallDocumentBackend(CairoDocumentOps());
#endif
        // Returned from inside the try block, so exceptions thrown while options are defined or a
        // command runs are caught here too.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tavtool: " << WithoutControls(e.what()) << '\n';
    } catch (...) {
        std::cerr << "tavtool: " << Tr("stopped by an unexpected error") << '\n';
    }
    // Reached only after one of the handlers has written its message.
    return ExitTrouble;
}
