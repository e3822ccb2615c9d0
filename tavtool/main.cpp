// tavtool: the database and the scoring of the system from the command line.
#include <CLI/CLI.hpp>

#include "platform/machine.h"
#include <iostream>
#include <string>
#include <vector>

#include "database/base_file.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/sheet_command.h"

namespace {

// The parser writes straight into these members through references, so the object must outlive the
// parse. Subcommands share members such as base and format, which works because only one
// subcommand is accepted per run. The initial values are what a command gets when an option is not
// given.
struct Arguments {
    std::string base = BaseFileName;
    std::string table;
    std::string surname;
    std::string format = "csv";
    bool skipInvalid = false;
    std::string sex;
    StatsFilter filter;
    std::string method = "profession";
    ReportRequest report;
    SheetRequest sheet;
    std::vector<std::string> texts;
    std::string textsMethod;
};

// Positional arguments are filled in the order they are added, so a command with a positional of
// its own must add that first and call this last.
void AddBaseFile(CLI::App* command, Arguments& args) {
    command->add_option("FILE", args.base, "the database file")->capture_default_str();
}

// The check leaves just two possible values, which is why RunCommand need only compare with "tsv".
void AddFormat(CLI::App* command, Arguments& args) {
    command->add_option("--format", args.format, "csv (RFC 4180) or tsv (tab-separated)")
        ->check(CLI::IsMember({"csv", "tsv"}))
        ->capture_default_str();
}

// Declared ahead because DefineCommands calls DefineSheet, which is defined further down and takes
// a Commands by reference.
struct Commands;
void DefineSheet(CLI::App& app, Arguments& args, Commands& c);

// Every subcommand and its arguments; the subcommand given is the one parsed.
struct Commands {
    // The app owns the subcommands; these pointers are good only as long as it lives.
    CLI::App* exportBase;
    CLI::App* import;
    CLI::App* series;
    CLI::App* check;
    CLI::App* stats;
    CLI::App* report;
    CLI::App* sheet;
    CLI::App* texts;
};

Commands DefineCommands(CLI::App& app, Arguments& args) {
    Commands c{};
    c.exportBase = app.add_subcommand("export", "every live record as one CSV row, on stdout");
    AddFormat(c.exportBase, args);
    AddBaseFile(c.exportBase, args);

    c.import = app.add_subcommand(
        "import", "append the examinations of a table with the export's columns (- reads stdin)");
    AddFormat(c.import, args);
    c.import->add_flag("--skip-invalid", args.skipInvalid,
                       "import the rows that pass even when others are rejected");
    // Added before FILE, so in "import a.csv b.dat" the table is a.csv and the database b.dat.
    c.import->add_option("TABLE", args.table, "the table to import")->required();
    AddBaseFile(c.import, args);

    c.series = app.add_subcommand("series", "one subject's examinations and their formula");
    c.series->add_option("SURNAME", args.surname, "the surname with initials, as stored")
        ->required();
    AddBaseFile(c.series, args);

    c.check = app.add_subcommand("check", "the soundness of the database file");
    AddBaseFile(c.check, args);

    c.stats = app.add_subcommand("stats", "how often each reaction sign occurs, per factor");
    // Kept as text here; RunCommand turns it into the stored value with SexOf.
    c.stats->add_option("--sex", args.sex, "only the records of one sex")
        ->check(CLI::IsMember({"М", "Ж"}));
    c.stats->add_option("--min-age", args.filter.minAge, "only records of this age or older")
        ->check(CLI::Range(0, HighestStoredAge));
    c.stats->add_option("--max-age", args.filter.maxAge, "only records of this age or younger")
        ->check(CLI::Range(0, HighestStoredAge));
    AddBaseFile(c.stats, args);

    c.report = app.add_subcommand("report", "the report for a choice-count file, on stdout");
    // Kept as a word and turned into report.profession by RunCommand, just before the report is
    // made.
    c.report->add_option("--method", args.method, "the text base: tav1.txt or tav.txt")
        ->check(CLI::IsMember({"profession", "psychoanalysis"}))
        ->capture_default_str();
    c.report->add_flag("--second-plan", args.report.secondPlan,
                       "check the totals and, by profession, chart the second plan");
    c.report->add_flag("--cp866", args.report.cp866, "the stored form: CP866 with CR LF");
    c.report->add_option("--date", args.report.date, "the header's date, YY/MM/DD (today)");
    c.report->add_option("--surname", args.report.surname, "the header's surname");
    c.report->add_option("--sex", args.report.sex, "the header's sex")
        ->check(CLI::IsMember({"М", "Ж"}));
    c.report->add_option("--age", args.report.age, "the header's age")
        ->check(CLI::Range(0, HighestStoredAge));
    c.report->add_option("--info", args.report.info, "the header's information line");
    c.report->add_flag("--pdf", args.report.pdf,
                       "the report as a drawn document, written to the file of -o");
    c.report->add_option("-o,--output", args.report.outputPath, "the file of --pdf");
    c.report->add_option("COUNTS", args.report.countsPath, "the choice-count file (tav.dat)")
        ->required();
    // Called here so that sheet is added between report and texts, the order in which help lists
    // them.
    DefineSheet(app, args, c);

    c.texts = app.add_subcommand("texts", "what to fix in a text base edited by hand");
    // Has no default, unlike report's --method: textsMethod stays empty when the option is not
    // given, and CheckTexts receives it so.
    c.texts->add_option("--method", args.textsMethod, "the method the base serves (by its name)")
        ->check(CLI::IsMember({"profession", "psychoanalysis"}));
    // Bound to a vector, so several files can be named in one run.
    c.texts->add_option("FILE", args.texts, "the text bases (tav1.txt and tav.txt)");
    return c;
}

// Unlike the other commands, sheet has rules the parser cannot express: a surname or a record
// number, but not both. The arguments are therefore left optional here, and RunSheet checks them
// together.
void DefineSheet(CLI::App& app, Arguments& args, Commands& c) {
    c.sheet = app.add_subcommand(
        "sheet",
        "one subject's profile sheet: PDF, PNG or SVG by the output's name (PDF on stdout)");
    c.sheet->add_option("SURNAME", args.sheet.surname, "the surname with initials, as stored");
    // RunSheet takes a negative record as "not given"; the range check keeps a user from entering
    // one.
    c.sheet
        ->add_option("--record", args.sheet.record,
                     "the subject of this record, numbered from 0 as export numbers them")
        ->check(CLI::Range(0, MaxBaseRecords - 1));
    c.sheet->add_option("-o,--output", args.sheet.outputPath, "the file: .pdf, .png or .svg");
    c.sheet->add_flag("--comparative", args.sheet.comparative,
                      "the comparative round under each profile, and the second plan's signs");
    c.sheet->add_option("--dpi", args.sheet.dpi, "the resolution of a PNG")
        ->check(CLI::Range(30, 600))
        ->capture_default_str();
    // default_str only sets the text shown in help. basePath stays empty when no file is named,
    // which RunSheet needs to see before it fills in the name itself.
    c.sheet->add_option("FILE", args.sheet.basePath, "the database file")
        ->default_str(BaseFileName);
}

// The steps depend on their order. For "sheet --record 5 my.dat" the parser puts my.dat into
// surname; the swap moves it to basePath and leaves surname empty, so the test against giving both
// passes. For "sheet --record 5 A B" both are filled, nothing is swapped, and the command is
// refused.
int RunSheet(Arguments& args, Output& out, Output& err) {
    // With --record the one positional argument is the database file.
    if (args.sheet.record >= 0 && args.sheet.basePath.empty() && !args.sheet.surname.empty())
        std::swap(args.sheet.basePath, args.sheet.surname);
    if (args.sheet.record < 0 && args.sheet.surname.empty()) {
        SayProblem(err, "sheet needs a SURNAME or --record N");
        return ExitTrouble;
    }
    if (args.sheet.record >= 0 && !args.sheet.surname.empty()) {
        SayProblem(err, "sheet takes a SURNAME or --record N, not both");
        return ExitTrouble;
    }
    // Comes after the swap, which relies on an empty basePath to know that no file was named.
    if (args.sheet.basePath.empty())
        args.sheet.basePath = BaseFileName;
    args.sheet.outputIsTerminal = StandardOutputIsTerminal();
    return MakeSheet(args.sheet, out, err);
}

// Exactly one subcommand has been parsed by now, so the order of the tests does not matter, and
// what is left at the end must be report.
int RunCommand(const Commands& c, Arguments& args) {
    // Both live until the command returns; their destructors write out whatever is still buffered.
    Output out(1), err(2);
    const TableFormat format = args.format == "tsv" ? TableFormat::Tsv : TableFormat::Csv;
    if (c.exportBase->parsed())
        return ExportBase(args.base, format, out, err);
    if (c.import->parsed())
        return ImportTable(args.table, args.base, format, args.skipInvalid, out, err);
    if (c.series->parsed())
        return ShowSeries(args.surname, args.base, out, err);
    if (c.check->parsed())
        return CheckBase(args.base, out, err);
    if (c.sheet->parsed())
        return RunSheet(args, out, err);
    if (c.stats->parsed()) {
        // Without --sex the text is empty and SexOf gives 0.
        args.filter.sex = SexOf(args.sex);
        return ShowStats(args.base, args.filter, out, err);
    }
    if (c.texts->parsed())
        return CheckTexts(args.texts, args.textsMethod, out, err);
    args.report.profession = args.method == "profession";
    return PrintReport(args.report, out, err);
}

// The app and args are locals here because the parser's references and the pointers in commands
// reach into them until RunCommand is done.
int Run(int argc, char** argv) {
    CLI::App app{"tavtool: the examinations database and the scoring from the command line"};
    app.name("tavtool");
    // At least one and at most one: no subcommand, or a second one, is a parse error.
    app.require_subcommand(1, 1);
    Arguments args;
    Commands commands = DefineCommands(app, args);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for is success; anything else is bad usage.
        int code = app.exit(e, std::cout, std::cerr);
        // The library has its own code for each kind of error; they are all reduced to
        // ExitTrouble, so callers see only the program's exit codes.
        return code == 0 ? ExitOk : ExitTrouble;
    }
    return RunCommand(commands, args);
}

} // namespace

int main(int argc, char** argv) {
    // Nothing of the program throws; what the argument library or the memory allocator might
    // throw ends the run with a message rather than an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tavtool: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "tavtool: stopped by an unexpected error\n";
    }
    // Reached only after one of the handlers above, since the try block returns.
    return ExitTrouble;
}
