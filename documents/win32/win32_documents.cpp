// The canvas on Windows: the layout's drawings kept page by page, text measured and set by the
// shipped DejaVu fonts' own metrics, so a line takes the same width in every format.
#include "documents/win32/win32_documents.h"

#include <windows.h>

#include <hpdf.h>
// The fonts' own advances and units, which the library keeps rounded to thousandths only.
#include <hpdf_font.h>
#include <hpdf_fontdef.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "documents/win32/drawn_pages.h"

namespace {

// The faces' fonts as libharu reads them, loaded once: they measure every text.
struct FaceFonts {
    // The font handles below belong to this document, so it has to live as long as they are used
    // for measuring.
    HPDF_Doc pdf = nullptr;
    // Either all set or, after a failed load, all null.
    std::array<HPDF_Font, FaceCount> fonts = {};
    // Ascent and descent are in thousandths of the em, both counted as positive distances from the
    // baseline.
    std::array<FaceMetrics, FaceCount> metrics = {};
    // The fonts' kerning pairs (table kern), by left glyph << 16 | right glyph, in font units.
    std::array<std::unordered_map<uint32_t, int>, FaceCount> kerning;
    // Set at the first attempt, whether or not it succeeds.
    bool loaded = false;
};

// libharu reports through this handler, but for the measuring document a null font or document is
// sign enough, so nothing is recorded.
void KeepNoError(HPDF_STATUS, HPDF_STATUS, void*) {}

// A path libharu's fopen can take: the short form where the long one is not ASCII.
std::string NarrowPath(const std::wstring& path) {
    std::wstring shortPath(MAX_PATH, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), MAX_PATH);
    // The short form is taken whenever the call succeeds within MAX_PATH. A length of 0 means
    // failure and a greater one means the buffer was too small; both fall back to the path as
    // given.
    const std::wstring& chosen =
        length > 0 && length < MAX_PATH ? (shortPath.resize(length), shortPath) : path;
    // With -1 as the source length the count includes the closing zero. The buffer is made to that
    // size and then cut at the zero, so the string's length is that of the text alone; a failed
    // conversion gives an empty string.
    int bytes = WideCharToMultiByte(CP_ACP, 0, chosen.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(std::size_t(bytes > 0 ? bytes : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, chosen.c_str(), -1, narrow.data(), bytes, nullptr, nullptr);
    narrow.resize(std::strlen(narrow.c_str()));
    return narrow;
}

bool FileExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A directory that bears the font's name does not count as the file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The faces' fonts in pdf, embedded when embed is set; false when one cannot be read.
bool LoadFaceFonts(HPDF_Doc pdf, bool embed, std::array<HPDF_Font, FaceCount>& fonts) {
    // This has to come before HPDF_GetFont, which can find the encoding "UTF-8" only once the UTF
    // encoders are registered in this document.
    HPDF_UseUTFEncodings(pdf);
    const std::wstring folder = FontFolder();
    for (int face = 0; face < FaceCount; ++face) {
        const std::string path = NarrowPath(folder + FaceFiles[std::size_t(face)]);
        const char* name =
            HPDF_LoadTTFontFromFile(pdf, path.c_str(), embed ? HPDF_TRUE : HPDF_FALSE);
        // The handle belongs to pdf and cannot serve another document, which is why measuring and
        // each PDF rendering load their own set.
        fonts[std::size_t(face)] = name != nullptr ? HPDF_GetFont(pdf, name, "UTF-8") : nullptr;
        if (fonts[std::size_t(face)] == nullptr)
            return false;
    }
    return true;
}

// The font's line spacing from its own table hhea, in units of its em.
bool ReadLineMetrics(const std::wstring& path, double& ascent, double& descent) {
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    // A short read counts as failure, so a truncated file cannot leave half a record in use.
    auto read = [file](long at, std::size_t length, uint8_t* into) {
        return std::fseek(file, at, SEEK_SET) == 0 && std::fread(into, 1, length, file) == length;
    };
    // Font files store numbers with the high byte first: the bytes 01 02 give 258.
    auto number = [](const uint8_t* bytes, int length) {
        uint32_t value = 0;
        for (int i = 0; i < length; ++i)
            value = (value << 8) | bytes[i];
        return value;
    };
    uint8_t head[12];
    bool found = false;
    if (read(0, sizeof head, head)) {
        const uint32_t tables = number(head + 4, 2);
        // The table directory follows a 12-byte header in entries of 16 bytes, so entry 2 starts
        // at byte 44. Each entry holds the table's four-letter tag first and its offset in the
        // file at byte 8.
        for (uint32_t i = 0; i < tables && !found; ++i) {
            uint8_t entry[16];
            if (!read(long(12 + 16 * i), sizeof entry, entry))
                break;
            uint8_t hhea[8];
            if (std::memcmp(entry, "hhea", 4) == 0 &&
                read(long(number(entry + 8, 4)), sizeof hhea, hhea)) {
                // Both numbers are signed 16-bit values, so the cast to int16_t has to come before
                // the widening to double. The font gives the descent as negative below the
                // baseline: FF38 is -200 and becomes 200, which lets callers add ascent and
                // descent for a line's height.
                ascent = double(int16_t(number(hhea + 4, 2)));
                descent = -double(int16_t(number(hhea + 6, 2)));
                found = true;
            }
        }
    }
    (void)std::fclose(file); // read only: nothing to lose
    return found;
}

// The horizontal pairs of the font's table kern (format 0 subtables), as pango sets them.
void ReadKerning(const std::wstring& path, std::unordered_map<uint32_t, int>& pairs) {
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return;
    // The whole file is kept in memory because the pairs are read by offset in many small steps.
    std::string bytes;
    std::vector<char> block(65536);
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;)
        bytes.append(block.data(), got);
    (void)std::fclose(file); // read only: nothing to lose
    auto number = [&bytes](std::size_t at, int length) -> uint32_t {
        // Reading past the end gives 0, so a cut-off table yields zeros instead of reads outside
        // the buffer.
        if (at + std::size_t(length) > bytes.size())
            return 0;
        uint32_t value = 0;
        for (int i = 0; i < length; ++i)
            value = (value << 8) | uint8_t(bytes[at + std::size_t(i)]);
        return value;
    };
    const uint32_t tables = number(4, 2);
    std::size_t kern = 0;
    for (uint32_t i = 0; i < tables; ++i)
        if (bytes.compare(12 + 16 * std::size_t(i), 4, "kern") == 0)
            kern = number(12 + 16 * std::size_t(i) + 8, 4);
    // An offset of 0 means that the font has no such table, and another version has another
    // layout. In both cases pairs stays empty and KerningPt answers 0.
    if (kern == 0 || number(kern, 2) != 0)
        return;
    // The subtables start after the table's two 16-bit fields, its version and the number of
    // subtables.
    std::size_t at = kern + 4;
    for (uint32_t sub = number(kern + 2, 2); sub > 0; --sub) {
        const uint32_t length = number(at + 2, 2), coverage = number(at + 4, 2);
        // The high byte of coverage is the subtable's format and the lowest bit marks horizontal
        // kerning. Other subtables are stepped over.
        if ((coverage >> 8) == 0 && (coverage & 1) != 0) {
            const uint32_t count = number(at + 6, 2);
            for (uint32_t k = 0; k < count; ++k) {
                // A subtable has 6 bytes of header and 8 of pair count and search fields, hence
                // 14. Each pair then takes 6 bytes: left glyph, right glyph and a signed distance.
                // Left 36 and right 57 make the key 36 * 65536 + 57 = 2359353. A pair that occurs
                // again replaces the earlier value.
                const std::size_t pair = at + 14 + 6 * std::size_t(k);
                pairs[number(pair, 2) << 16 | number(pair + 2, 2)] =
                    int(int16_t(number(pair + 4, 2)));
            }
        }
        // A length of 0 would leave at where it is and read the same subtable again.
        if (length == 0)
            break;
        at += length;
    }
}

// Reaches into libharu's own structures. The cast holds only for fonts loaded from TrueType files,
// as LoadFaceFonts does, and font must not be null.
HPDF_TTFontDefAttr TrueTypeOf(HPDF_Font font) {
    HPDF_FontDef fontdef = static_cast<HPDF_FontAttr>(font->attr)->fontdef;
    return static_cast<HPDF_TTFontDefAttr>(fontdef->attr);
}

// Loads on the first call and hands out the same object afterwards. A failed load is not tried
// again: the fonts stay null and the metrics at their defaults, which MissingWin32Font reports.
FaceFonts& Faces() {
    static FaceFonts faces;
    if (!faces.loaded) {
        faces.loaded = true;
        faces.pdf = HPDF_New(KeepNoError, nullptr);
        if (faces.pdf == nullptr || !LoadFaceFonts(faces.pdf, false, faces.fonts)) {
            // The load may have stopped after some faces. Clearing them all keeps the rule that
            // one null font means none is usable.
            faces.fonts = {};
            return faces;
        }
        for (int face = 0; face < FaceCount; ++face) {
            HPDF_Font font = faces.fonts[std::size_t(face)];
            FaceMetrics& metrics = faces.metrics[std::size_t(face)];
            // Set first, since the scaling below and KerningPt divide by it.
            metrics.unitsPerEm = double(TrueTypeOf(font)->header.units_per_em);
            double ascent = 0, descent = 0;
            ReadKerning(FontFolder() + FaceFiles[std::size_t(face)],
                        faces.kerning[std::size_t(face)]);
            if (ReadLineMetrics(FontFolder() + FaceFiles[std::size_t(face)], ascent, descent)) {
                // From font units to thousandths of the em: 1536 in an em of 2048 becomes 750.
                metrics.ascent = ascent * 1000 / metrics.unitsPerEm;
                metrics.descent = descent * 1000 / metrics.unitsPerEm;
            } else {
                // Without a readable hhea the library's own values serve; they are already in
                // thousandths, with the descent negative.
                metrics.ascent = double(HPDF_Font_GetAscent(font));
                metrics.descent = -double(HPDF_Font_GetDescent(font));
            }
        }
    }
    return faces;
}

// Weights other than Bold take the regular face, and families other than Mono take the sans one.
Face FaceOf(const TextStyle& style) {
    const bool bold = style.weight == TextWeight::Bold;
    if (style.family == TextFamily::Mono)
        return bold ? Face::MonoBold : Face::Mono;
    return bold ? Face::SansBold : Face::Sans;
}

// UTF-8 as UTF-16, with the bytes of each character; what is no UTF-8, or beyond the first
// plane, becomes U+FFFD.
struct Character {
    char16_t code = 0;
    std::string_view bytes;
};
std::vector<Character> Characters(std::string_view utf8) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = uint8_t(utf8[i]);
        // The lead byte tells the length. Bytes from 80 to C1 also come out as 2 here, but the
        // check of valid rejects them.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // The lead byte gives its low bits and each following byte adds six. For D0 BF that is 10
        // hex, shifted by six to 400, plus 3F: U+043F.
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1Fu
                        : length == 3 ? lead & 0x0Fu
                                      : lead & 0x07u;
        // Leads of 80 to BF are continuation bytes, and C0 and C1 could only begin overlong forms.
        // The length is checked here so that the loop below does not read past the text.
        bool valid = (lead < 0x80 || lead >= 0xC2) && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Surrogates are refused too, so each char16_t kept is one whole character and the text
        // can be cut at any index.
        if (!valid || code > 0xFFFF || (code >= 0xD800 && code < 0xE000)) {
            characters.push_back({u'\uFFFD', "\xEF\xBF\xBD"});
            // A well-formed character beyond the first plane is skipped whole and leaves one
            // U+FFFD. After a malformed one only a single byte is skipped, so that a good
            // character right behind it is still found.
            i += valid ? length : 1;
            continue;
        }
        characters.push_back({char16_t(code), utf8.substr(i, length)});
        i += length;
    }
    return characters;
}

// One such object stands behind both the canvas's backend pointer and the document handle, so what
// is drawn through one is rendered through the other.
struct Win32State {
    DrawnDocument document;
};

Win32State& StateOf(void* backend) {
    return *static_cast<Win32State*>(backend);
}

// A character's advance as the font has it, unrounded.
double AdvancePt(HPDF_Font font, char16_t code, double sizePt) {
    HPDF_FontDef fontdef = static_cast<HPDF_FontAttr>(font->attr)->fontdef;
    HPDF_TTFontDefAttr truetype = TrueTypeOf(font);
    const HPDF_UINT16 glyph = HPDF_TTFontDef_GetGlyphid(fontdef, code);
    // A font may list fewer advances than glyphs; the glyphs after the list share its last entry.
    // With 3 entries, glyph 10 uses entry 2.
    const HPDF_UINT16 metric = glyph < truetype->num_h_metric ? glyph
                               : truetype->num_h_metric > 0
                                   ? HPDF_UINT16(truetype->num_h_metric - 1)
                                   : 0;
    // Without the font's own table or em size, the library's width in thousandths has to do.
    if (truetype->h_metric == nullptr || truetype->header.units_per_em == 0)
        return double(HPDF_Font_GetUnicodeWidth(font, code)) * sizePt / 1000;
    // An advance of 1024 in an em of 2048 at 12 points is 6 points.
    return double(truetype->h_metric[metric].advance_width) * sizePt /
           double(truetype->header.units_per_em);
}

// The kerning between two characters set side by side, in points.
double KerningPt(Face face, char16_t left, char16_t right, double sizePt) {
    const FaceFonts& faces = Faces();
    const auto& pairs = faces.kerning[std::size_t(face)];
    // Also covers fonts that failed to load: their pairs are empty, so the null handle below is
    // not reached.
    if (pairs.empty())
        return 0;
    HPDF_FontDef fontdef =
        static_cast<HPDF_FontAttr>(faces.fonts[std::size_t(face)]->attr)->fontdef;
    const uint32_t key = uint32_t(HPDF_TTFontDef_GetGlyphid(fontdef, left)) << 16 |
                         HPDF_TTFontDef_GetGlyphid(fontdef, right);
    // The distance is signed: a negative one draws the two characters together.
    const auto found = pairs.find(key);
    return found == pairs.end()
               ? 0
               : double(found->second) * sizePt / faces.metrics[std::size_t(face)].unitsPerEm;
}

// Plain Latin letters and the Cyrillic block U+0400 to U+04FF; digits and accented Latin letters
// do not count. It decides where a hyphen allows a break.
bool Letter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0x400 && c <= 0x4FF);
}

// Each unit is coded on its own, with no joining of surrogate pairs. For text that comes from
// Characters this is enough, as it holds none.
std::string Utf8Of(std::u16string_view text) {
    std::string utf8;
    for (char16_t c : text) {
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

double WidthOf(const SetLine& line) {
    double width = 0;
    for (double advance : line.advancesPt)
        width += advance;
    return width;
}

// Lines of at most wrapPt (0: a line a paragraph), broken after spaces, or inside a word that
// is wider than a line; the spaces a line ends in hang past its end.
std::vector<SetLine> SetLines(std::string_view utf8, const TextStyle& style) {
    const Face face = FaceOf(style);
    HPDF_Font font = Faces().fonts[std::size_t(face)];
    // One line exists from the start, so empty text still gives one empty line, and a newline at
    // the end adds another. Both count in the height Win32Text returns.
    std::vector<SetLine> lines(1);
    std::size_t wordStart = 0; // where the line's last word starts, after its last space
    const std::vector<Character> characters = Characters(utf8);
    for (std::size_t at = 0; at < characters.size(); ++at) {
        const Character& c = characters[at];
        if (c.code == u'\n') {
            lines.emplace_back();
            wordStart = 0;
            continue;
        }
        const double advance = AdvancePt(font, c.code, style.sizePt);
        const bool space = c.code == u' ';
        SetLine& line = lines.back();
        const double kerning =
            line.text.empty() ? 0 : KerningPt(face, line.text.back(), c.code, style.sizePt);
        // A space does not start a new line, so it hangs at the end. An empty line takes its first
        // character even if that is wider than wrapPt; otherwise no line could hold it. The small
        // tolerance keeps text that fits exactly from being broken by rounding.
        if (!space && style.wrapPt > 0 && !line.text.empty() &&
            WidthOf(line) + kerning + advance > style.wrapPt + 1e-6) {
            // The last word moves down whole if the line has a break before it; otherwise the line
            // is cut at this character. With advances of 1 and a width of 4, "ab cd" overflows at
            // d: wordStart is 3, so "ab " stays, c moves to the next line and d joins it.
            const std::size_t keep = wordStart > 0 ? wordStart : line.text.size();
            SetLine next;
            next.text = line.text.substr(keep);
            next.advancesPt.assign(line.advancesPt.begin() + std::ptrdiff_t(keep),
                                   line.advancesPt.end());
            line.text.resize(keep);
            line.advancesPt.resize(keep);
            lines.push_back(std::move(next));
            // What was carried over is the start of one word, so the new line has no place to
            // break yet.
            wordStart = 0;
        }
        SetLine& current = lines.back();
        // The pair's kerning goes to the left character's advance, on one line only.
        if (!current.text.empty() && &current == &line)
            current.advancesPt.back() += kerning;
        // text and advancesPt grow and are cut together, one advance for each character;
        // DrawPdfLine and the cutting above index both with the same number.
        current.text += c.code;
        current.advancesPt.push_back(advance);
        // A line may break after a space, or after a hyphen inside a word ("по-видимому").
        const bool hyphen = c.code == u'-' && current.text.size() > 1 &&
                            Letter(current.text[current.text.size() - 2]) &&
                            at + 1 < characters.size() && Letter(characters[at + 1].code);
        if (space || hyphen)
            wordStart = current.text.size();
    }
    // The hanging spaces go only once all breaks are settled. Width and UTF-8 text are taken after
    // that, so the spaces neither shift centred or right-aligned lines nor reach the SVG. A line
    // of spaces alone ends up empty.
    for (SetLine& line : lines) {
        while (!line.text.empty() && line.text.back() == u' ') {
            line.text.pop_back();
            line.advancesPt.pop_back();
        }
        line.widthPt = WidthOf(line);
        line.utf8 = Utf8Of(line.text);
    }
    return lines;
}

void BeginWin32Page(void* backend) {
    DrawnDocument& document = StateOf(backend).document;
    document.pages.emplace_back();
    document.pageOpen = true;
}

void EndWin32Page(void* backend) {
    StateOf(backend).document.pageOpen = false;
}

// Null while no page is open, and the drawing calls then do nothing. The pointer leads into the
// last page, so it must not be kept past the next BeginWin32Page, which may move the pages.
std::vector<Drawing>* OpenPage(void* backend) {
    DrawnDocument& document = StateOf(backend).document;
    return document.pageOpen ? &document.pages.back().drawings : nullptr;
}

void Win32Line(void* backend, double x1, double y1, double x2, double y2, double widthPt,
               const Colour& colour) {
    std::vector<Drawing>* page = OpenPage(backend);
    if (page == nullptr)
        return;
    // Coordinates are stored as given, with y growing downwards; the PDF output turns them over
    // when it draws.
    Drawing& drawing = page->emplace_back();
    drawing.kind = Drawing::Kind::Line;
    drawing.colour = colour;
    drawing.widthPt = widthPt;
    drawing.x1 = x1;
    drawing.y1 = y1;
    drawing.x2 = x2;
    drawing.y2 = y2;
}

void Win32FillBoxes(void* backend, std::span<const Box> boxes, const Colour& colour) {
    std::vector<Drawing>* page = OpenPage(backend);
    if (page == nullptr)
        return;
    Drawing& drawing = page->emplace_back();
    drawing.kind = Drawing::Kind::Fill;
    drawing.colour = colour;
    // The boxes are copied, since a span does not own them and the drawing is rendered later.
    drawing.boxes.assign(boxes.begin(), boxes.end());
}

void Win32OutlineBoxes(void* backend, std::span<const Box> boxes, double widthPt,
                       const Colour& colour) {
    std::vector<Drawing>* page = OpenPage(backend);
    if (page == nullptr)
        return;
    Drawing& drawing = page->emplace_back();
    drawing.kind = Drawing::Kind::Outline;
    drawing.colour = colour;
    drawing.widthPt = widthPt;
    drawing.boxes.assign(boxes.begin(), boxes.end());
}

// Measures and, if draw is set, records one drawing for each line that is not empty. y is the top
// of the first line, and the extent returned is the same whether or not anything is drawn.
TextExtent Win32Text(void* backend, double x, double y, std::string_view utf8,
                     const TextStyle& style, bool draw) {
    const Face face = FaceOf(style);
    const FaceMetrics& metrics = Faces().metrics[std::size_t(face)];
    // With an ascent of 750 and a descent of 250 at 12 points a line is 12 points high, and its
    // baseline lies 9 points below its top.
    const double lineHeight = (metrics.ascent + metrics.descent) * style.sizePt / 1000;
    std::vector<SetLine> lines = SetLines(utf8, style);
    TextExtent extent = {0, lineHeight * double(lines.size())};
    for (const SetLine& line : lines)
        extent.widthPt = std::max(extent.widthPt, line.widthPt);
    std::vector<Drawing>* page = draw ? OpenPage(backend) : nullptr;
    if (page == nullptr)
        return extent;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SetLine& line = lines[i];
        // An empty line records nothing but keeps its place, as the baseline is worked out from i.
        if (line.text.empty())
            continue;
        double left = x;
        // With a width each line is placed on its own: at x = 10 and a wrapPt of 200, a centred
        // line of 120 starts at 50.
        if (style.wrapPt > 0 && style.align == TextAlign::Centre)
            left += (style.wrapPt - line.widthPt) / 2;
        else if (style.wrapPt > 0 && style.align == TextAlign::Right)
            left += style.wrapPt - line.widthPt;
        // Lines of a text without a width stand left-aligned in its box, anchored at x.
        else if (style.align == TextAlign::Centre)
            left -= extent.widthPt / 2;
        else if (style.align == TextAlign::Right)
            left -= extent.widthPt;
        line.left = left;
        line.baseline = y + double(i) * lineHeight + metrics.ascent * style.sizePt / 1000;
        Drawing& drawing = page->emplace_back();
        drawing.kind = Drawing::Kind::Text;
        drawing.colour = style.colour;
        drawing.face = face;
        drawing.sizePt = style.sizePt;
        // Moves the line out, so its position has to be set before this; the extent was already
        // taken from the widths above.
        drawing.text = std::move(line);
    }
    return extent;
}

// The entries are matched by position, so their order must follow the members of CanvasOps.
constexpr CanvasOps Win32Ops = {BeginWin32Page, EndWin32Page,      Win32Line,
                                Win32FillBoxes, Win32OutlineBoxes, Win32Text};

// The PDF through libharu: the faces embedded, the streams compressed.
struct PdfErrors {
    HPDF_STATUS first = HPDF_OK;
};

// Only the first error is kept, because later ones may merely follow from it.
void KeepFirstError(HPDF_STATUS error, HPDF_STATUS, void* data) {
    auto* errors = static_cast<PdfErrors*>(data);
    if (errors->first == HPDF_OK)
        errors->first = error;
}

// Frees the document on every way out of RenderPdf, the early returns included.
struct PdfDoc {
    HPDF_Doc pdf = nullptr;
    ~PdfDoc() {
        if (pdf != nullptr)
            HPDF_Free(pdf);
    }
};

// PDF keeps separate colours for filling and stroking. Text is painted with the fill colour, so
// DrawPdfPage passes true for it.
void SetPdfColour(HPDF_Page page, const Colour& colour, bool fill) {
    if (fill)
        HPDF_Page_SetRGBFill(page, HPDF_REAL(colour.red), HPDF_REAL(colour.green),
                             HPDF_REAL(colour.blue));
    else
        HPDF_Page_SetRGBStroke(page, HPDF_REAL(colour.red), HPDF_REAL(colour.green),
                               HPDF_REAL(colour.blue));
}

// A line in runs, each begun where the metrics put it: a run ends where a kerning pair moves
// the next character from where the library's own widths would.
void DrawPdfLine(HPDF_Page page, HPDF_Font font, const Drawing& drawing, double heightPt) {
    const SetLine& line = drawing.text;
    std::size_t start = 0;
    // runLeft is where the current run starts, and at is where the next character belongs by the
    // advances from SetLines, kerning included.
    double runLeft = line.left, at = line.left;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        at += line.advancesPt[i];
        const double plain = AdvancePt(font, line.text[i], drawing.sizePt);
        // An advance that differs from the plain one carries kerning. If the first character of
        // three is kerned by -1, it is written alone and the other two start at left + plain - 1.
        // The last character closes the run in any case.
        if (i + 1 == line.text.size() || std::abs(line.advancesPt[i] - plain) > 1e-9) {
            const std::string run =
                Utf8Of(std::u16string_view(line.text).substr(start, i + 1 - start));
            // PDF measures y from the bottom of the page, hence heightPt minus the baseline.
            HPDF_Page_TextOut(page, HPDF_REAL(runLeft), HPDF_REAL(heightPt - line.baseline),
                              run.c_str());
            start = i + 1;
            runLeft = at;
        }
    }
}

void DrawPdfPage(HPDF_Page page, const DrawnPage& drawn, double heightPt,
                 const std::array<HPDF_Font, FaceCount>& fonts) {
    auto real = [](double value) { return HPDF_REAL(value); };
    for (const Drawing& drawing : drawn.drawings) {
        switch (drawing.kind) {
        case Drawing::Kind::Line:
            SetPdfColour(page, drawing.colour, false);
            HPDF_Page_SetLineWidth(page, real(drawing.widthPt));
            HPDF_Page_MoveTo(page, real(drawing.x1), real(heightPt - drawing.y1));
            HPDF_Page_LineTo(page, real(drawing.x2), real(heightPt - drawing.y2));
            HPDF_Page_Stroke(page);
            break;
        case Drawing::Kind::Fill:
            SetPdfColour(page, drawing.colour, true);
            for (const Box& box : drawing.boxes)
                HPDF_Page_Rectangle(page, real(box.x), real(heightPt - box.y - box.h), real(box.w),
                                    real(box.h));
            // All the boxes form one path and are painted by this single call.
            HPDF_Page_Fill(page);
            break;
        case Drawing::Kind::Outline: {
            SetPdfColour(page, drawing.colour, false);
            HPDF_Page_SetLineWidth(page, real(drawing.widthPt));
            // The stroke is centred on the path, so the inset of half its width keeps it within
            // the box, as in the SVG output.
            const double inset = drawing.widthPt / 2;
            for (const Box& box : drawing.boxes)
                HPDF_Page_Rectangle(page, real(box.x + inset),
                                    real(heightPt - box.y - box.h + inset),
                                    real(box.w - drawing.widthPt), real(box.h - drawing.widthPt));
            HPDF_Page_Stroke(page);
            break;
        }
        case Drawing::Kind::Text:
            SetPdfColour(page, drawing.colour, true);
            // Text may be written only between BeginText and EndText, so DrawPdfLine relies on
            // this call.
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, fonts[std::size_t(drawing.face)], real(drawing.sizePt));
            DrawPdfLine(page, fonts[std::size_t(drawing.face)], drawing, heightPt);
            HPDF_Page_EndText(page);
            break;
        }
    }
}

std::string RenderPdf(const DrawnDocument& document, std::string& bytes) {
    // Declared before doc and so destroyed after it: the library holds this address for its
    // handler until the document is freed.
    PdfErrors errors;
    PdfDoc doc;
    doc.pdf = HPDF_New(KeepFirstError, &errors);
    if (doc.pdf == nullptr)
        return "the PDF library could not start";
    HPDF_SetCompressionMode(doc.pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(doc.pdf, HPDF_INFO_CREATOR, "tav");
    // Loaded anew for this document and embedded, so the file shows the same glyphs on a machine
    // without these fonts.
    std::array<HPDF_Font, FaceCount> fonts = {};
    if (!LoadFaceFonts(doc.pdf, true, fonts))
        return "the fonts could not be read from " +
               Utf8Of(std::u16string(FontFolder().begin(), FontFolder().end()));
    for (const DrawnPage& drawn : document.pages) {
        HPDF_Page page = HPDF_AddPage(doc.pdf);
        HPDF_Page_SetWidth(page, HPDF_REAL(document.widthPt));
        HPDF_Page_SetHeight(page, HPDF_REAL(document.heightPt));
        DrawPdfPage(page, drawn, document.heightPt, fonts);
    }
    // Drawing errors are not checked call by call; they gather in errors, and the document is
    // saved only if there were none. The check after it covers both drawing and saving.
    if (errors.first == HPDF_OK)
        HPDF_SaveToStream(doc.pdf);
    if (errors.first != HPDF_OK)
        return "the PDF library failed (error " + std::to_string(errors.first) + ")";
    bytes.resize(HPDF_GetStreamSize(doc.pdf));
    // size goes in as the room available and comes back as the number of bytes read, to which the
    // string is then cut.
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ReadFromStream(doc.pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    return errors.first == HPDF_OK
               ? std::string()
               : "the PDF library failed (error " + std::to_string(errors.first) + ")";
}

// Returns the family that cannot be used, or an empty string when all faces are ready. Text may be
// measured only after it came back empty, as AdvancePt needs a font that is not null.
std::string MissingWin32Font() {
    const std::wstring folder = FontFolder();
    for (int face = 0; face < FaceCount; ++face)
        if (!FileExists(folder + FaceFiles[std::size_t(face)]))
            return face < 2 ? SansFamily : MonoFamily;
    // The files are there but may still be unreadable. Faces clears all fonts if one fails, so
    // looking at the first is enough.
    if (Faces().fonts[0] == nullptr)
        return SansFamily;
    return {};
}

// The format is not needed yet, since the drawings are the same for each and RenderWin32Document
// is told which to write. The canvas points to the state returned here, so it must not be used
// after CloseWin32Document.
void* OpenWin32Document(double widthPt, double heightPt, DocumentFormat, Canvas& canvas) {
    auto* state = new Win32State;
    state->document.widthPt = widthPt;
    state->document.heightPt = heightPt;
    canvas = {&Win32Ops, state, widthPt, heightPt};
    return state;
}

int Win32PageCount(void* document) {
    return int(StateOf(document).document.pages.size());
}

std::string RenderWin32Document(void* document, DocumentFormat format, int dpi, int page,
                                std::string& bytes) {
    DrawnDocument& drawn = StateOf(document).document;
    // Closes the page, so later drawing calls are dropped until a new page is begun.
    drawn.pageOpen = false;
    const int pages = int(drawn.pages.size());
    if (pages == 0)
        return "nothing was drawn";
    if (page != AllPages && (page < 0 || page >= pages))
        return "there is no page " + std::to_string(page + 1);
    switch (format) {
    case DocumentFormat::Pdf:
        return page == AllPages ? RenderPdf(drawn, bytes) : "a PDF holds all its pages";
    case DocumentFormat::Svg:
        return RenderSvgPages(drawn, page, bytes);
    case DocumentFormat::Png:
        // PNG leaves the switch for the return below, the only output that uses dpi.
        break;
    }
    return RenderGdiPng(drawn, dpi, page, bytes);
}

int PrintWin32Document(void* document, bool& noPrinter) {
    DrawnDocument& drawn = StateOf(document).document;
    drawn.pageOpen = false;
    int code = 0;
    const std::string failed = PrintGdiPages(drawn, "tav.pdf", code, noPrinter);
    // A failure that brought no code of its own becomes ERROR_GEN_FAILURE, so 0 is returned only
    // when printing reported no failure.
    return failed.empty() ? 0 : code != 0 ? code : int(ERROR_GEN_FAILURE);
}

void CloseWin32Document(void* document) {
    // Deleted through its real type, so the pages and drawings it owns are released too.
    delete &StateOf(document);
}

constexpr DocumentOps Win32Documents = {MissingWin32Font,   OpenWin32Document,
                                        Win32PageCount,     RenderWin32Document,
                                        CloseWin32Document, PrintWin32Document};

} // namespace

std::wstring FontFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return L"fonts\\";
        // Windows returns the full buffer size when the path was cut, so only a smaller length is
        // a whole path. Otherwise the buffer doubles and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The part up to the last separator is kept: C:\\Apps\\tool.exe gives C:\\Apps\\fonts\\. The
    // closing backslash matters, as callers append the file name directly.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"fonts\\";
}

const DocumentOps* Win32DocumentOps() {
    return &Win32Documents;
}

// C linkage keeps the name unmangled. The table is static, so the caller must not free it.
extern "C" const DocumentOps* TavDocumentBackend() {
    return &Win32Documents;
}
