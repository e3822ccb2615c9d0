// The series analysis as JSON, built as plain text: the object is small and its keys fixed.
#include "tavtool/series_analysis_json.h"

#include <cstdio>
#include <initializer_list>

#include "common/cp866.h"

namespace {

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
std::string Quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            // The backslash goes in first and the character itself follows, so a"b is written
            // a\"b.
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uint8_t(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out += '"';
}

// The parts one after the other (a literal joined to a temporary upsets some compilers).
std::string Joined(std::initializer_list<std::string_view> parts) {
    // The parts are often views of temporaries made in the caller's expression. They live until
    // that expression ends, so they are copied here and must not be kept.
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

// Gives the name and colon alone; the caller adds a value that is already JSON, and the comma.
std::string Key(std::string_view name) {
    return Quoted(name) + ": ";
}

// Forced leaves the switch for the shared return, so every path gives a word, even for a value
// outside the enumeration. With no default, compilers can warn when an enumerator is added and not
// handled.
std::string_view ConcordanceWord(Concordance concordance) {
    switch (concordance) {
    case Concordance::Foreground:
        return "foreground";
    case Concordance::Complement:
        return "complement";
    case Concordance::New:
        return "new";
    case Concordance::Forced:
        break;
    }
    return "forced";
}

// Built like ConcordanceWord: the last kind falls to the return after the switch.
std::string_view KindWord(DriveClassKind kind) {
    switch (kind) {
    case DriveClassKind::Danger:
        return "danger";
    case DriveClassKind::Triventil:
        return "triventil";
    case DriveClassKind::Quadriventil:
        break;
    }
    return "quadriventil";
}

// {"h": ..., "s": ..., …} with each factor's value made by value(f).
template <typename Value> std::string FactorObject(Value value) {
    // What value(f) gives is inserted as it is, so it must be finished JSON; callers with signs or
    // words wrap them in Quoted.
    std::string out = "{";
    for (int f = 0; f < FactorCount; ++f) {
        if (f > 0)
            out += ", ";
        out += Key(FactorNames[f]) + value(f);
    }
    return out + "}";
}

// The text ends without a comma or line end, because SeriesAnalysisJson decides what stands
// between examinations.
std::string Examination(const AnalysedExamination& exam) {
    std::string out = "    {";
    // Records count from 0 inside and from 1 in the output: record 0 is written as 1, as in the
    // messages about records left out.
    out += Key("record") + std::to_string(exam.record + 1) + ", ";
    out += Key("date") + Quoted(Cp866ToUtf8(exam.Date())) + ", ";
    out += Key("zeros") + std::to_string(exam.Zeros()) + ", ";
    out += Key("ambivalent") + std::to_string(exam.Ambivalent()) + ", ";
    out += Key("tension") + std::to_string(exam.Tension()) + ",\n     ";
    out += Key("foreground") + FactorObject([&](int f) { return Quoted(exam.ForegroundSign(f)); });
    // A forced factor shows Ø in place of its background sign, so a reader need not consult
    // concordance to notice it.
    out += ",\n     " + Key("background") + FactorObject([&](int f) {
               return Quoted(exam.Forced(f) ? "Ø" : exam.BackgroundSign(f));
           });
    out += ",\n     " + Key("concordance") +
           FactorObject([&](int f) { return Quoted(ConcordanceWord(exam.ConcordanceOf(f))); });
    return out + "}";
}

std::string Factor(const SeriesAnalysis& analysis, int f) {
    std::string signs = "{";
    // Every counted sign gets its key, even with a count of 0, so scripts find the same keys for
    // each factor.
    for (int kind = 0; kind < SignKinds; ++kind) {
        if (kind > 0)
            signs += ", ";
        signs += Key(CountedSigns[kind]) + std::to_string(analysis.signCounts[f][kind]);
    }
    signs += "}";
    return Joined({"{", Key("zeros"), std::to_string(analysis.factorZeros[f]), ", ",
                   Key("ambivalent"), std::to_string(analysis.factorAmbivalent[f]), ", ",
                   Key("tension"), std::to_string(analysis.factorTension[f]), ", ", Key("signs"),
                   signs, "}"});
}

// JSON has no infinity, so the value has three possible types: a bare number, the string "inf", or
// null when undefined. A script must check the type before calculating.
std::string Quotient(const SeriesAnalysis& analysis) {
    switch (analysis.quotient) {
    case QuotientKind::Number:
        return QuotientNumberText(analysis);
    case QuotientKind::Infinite:
        return "\"inf\"";
    case QuotientKind::Undefined:
        break;
    }
    return "null";
}

std::string Latency(const SeriesAnalysis& analysis) {
    if (!analysis.latencyGiven)
        return "[]";
    std::string out = "[";
    for (const LatencyDegree& latency : analysis.latency) {
        // The comma depends on the vector's number, not on the position in the list, so the list
        // must start with vector 0 and hold it once.
        if (latency.vector > 0)
            out += ", ";
        out += Joined({"{", Key("vector"), Quoted(VectorNames[latency.vector]), ", ", Key("label"),
                       Quoted(LatencyLabel(latency)), ", ", Key("degree"),
                       std::to_string(latency.degree), "}"});
    }
    return out + "]";
}

std::string DriveClassObject(const SeriesAnalysis& analysis) {
    const DriveClass& drive = analysis.driveClass;
    if (!drive.given)
        return "null";
    std::string classes = "[";
    for (int v : drive.vectors) {
        // A size above 1 means something already follows the opening bracket. This avoids a
        // counter, since the vector numbers here need not start at 0.
        if (classes.size() > 1)
            classes += ", ";
        // v indexes the latency list directly, so its entries must lie in vector order whenever a
        // drive class is given.
        classes += Quoted(LatencyLabel(analysis.latency[v]));
    }
    return Joined(
        {"{", Key("classes"), classes, "], ", Key("kind"), Quoted(KindWord(drive.kind)), "}"});
}

// Pairs in an array and not an object, because the order carries the ranking and JSON objects
// promise none. The result looks like [["s", 7], ["h", 4]].
std::string Ranked(const SeriesAnalysis& analysis) {
    std::string out = "[";
    for (int f : analysis.ranked) {
        if (out.size() > 1)
            out += ", ";
        out += Joined(
            {"[", Quoted(FactorNames[f]), ", ", std::to_string(analysis.factorTension[f]), "]"});
    }
    return out + "]";
}

} // namespace

// Expects an analysis that FinishSeriesAnalysis has completed. Each key is written in every case,
// with null or an empty array where there is no measure, so scripts need not test for missing
// keys.
std::string SeriesAnalysisJson(const SeriesAnalysis& analysis, std::string_view surname) {
    std::string out = "{\n  " + Key("surname") + Quoted(surname) + ",\n  ";
    out += Key("profiles") + std::to_string(analysis.examinations.size()) + ",\n  ";
    out += Key("examinations") + "[";
    for (std::size_t i = 0; i < analysis.examinations.size(); ++i)
        out += (i > 0 ? ",\n" : "\n") + Examination(analysis.examinations[i]);
    // With no examinations the brackets close at once as []; otherwise the closing one stands on
    // its own line below the last entry.
    out += analysis.examinations.empty() ? "],\n  " : "\n  ],\n  ";
    out += Key("factors") + "{\n";
    // The last factor gets no comma, since JSON forbids a trailing one.
    for (int f = 0; f < FactorCount; ++f)
        out += "    " + Key(FactorNames[f]) + Factor(analysis, f) +
               (f + 1 < FactorCount ? ",\n" : "\n");
    out += "  },\n  ";
    // False when every matching record was left out. The symptom percentage is then null and the
    // ranking empty, so that no figures are shown for a series without examinations.
    const bool measured = !analysis.examinations.empty();
    out += Key("sum_zeros") + std::to_string(analysis.sumZeros) + ",\n  ";
    out += Key("sum_ambivalent") + std::to_string(analysis.sumAmbivalent) + ",\n  ";
    // Quotient brings its own quotes where it needs them; quoting here would turn numbers and null
    // into strings.
    out += Key("tension_quotient") + Quotient(analysis) + ",\n  ";
    out += Key("symptom_percent") + (measured ? SymptomPercentText(analysis) : "null") + ",\n  ";
    out += Key("latency") + Latency(analysis) + ",\n  ";
    out += Key("latency_proportion") +
           (analysis.latencyGiven ? Quoted(LatencyProportionText(analysis)) : "null") + ",\n  ";
    out += Key("drive_class") + DriveClassObject(analysis) + ",\n  ";
    out += Key("ranked") + (measured ? Ranked(analysis) : "[]") + "\n}\n";
    return out;
}
