// Escape sequences of the usual terminals, read by their form.
#include "platform/terminal/escape_sequence.h"

#include <array>

#include "platform/keyboard.h"

namespace {

constexpr char Csi = '[', Ss3 = 'O';

struct LetterKey {
    char final;
    uint8_t scan; // 0: a function key, numbered below
    int function;
};

// The forms that end in a letter: CSI or SS3 with the letter, modifiers in the parameters.
constexpr LetterKey LetterKeys[] = {
    {'A', ScanCode::Up, 0},
    {'B', ScanCode::Down, 0},
    {'C', ScanCode::Right, 0},
    {'D', ScanCode::Left, 0},
    {'H', ScanCode::Home, 0},
    {'F', ScanCode::End, 0},
    {'P', 0, 1},
    {'Q', 0, 2},
    {'R', 0, 3},
    {'S', 0, 4},
};

// The forms CSI number ~ (and rxvt's $ ^ @ endings): the number's key.
struct TildeKey {
    int number;
    uint8_t scan;
    int function;
};
constexpr TildeKey TildeKeys[] = {
    {1, ScanCode::Home, 0},
    {2, ScanCode::Ins, 0},
    {3, ScanCode::Del, 0},
    {4, ScanCode::End, 0},
    {5, ScanCode::PgUp, 0},
    {6, ScanCode::PgDn, 0},
    {7, ScanCode::Home, 0},
    {8, ScanCode::End, 0},
    {11, 0, 1},
    {12, 0, 2},
    {13, 0, 3},
    {14, 0, 4},
    {15, 0, 5},
    {17, 0, 6},
    {18, 0, 7},
    {19, 0, 8},
    {20, 0, 9},
    {21, 0, 10},
    {23, 0, 11},
    {24, 0, 12},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The xterm modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
KeyModifier ModifierOf(int parameter) {
    if (parameter < 2)
        return KeyModifier::None;
    int bits = parameter - 1;
    if (bits & 2)
        return KeyModifier::Alt;
    if (bits & 4)
        return KeyModifier::Ctrl;
    if (bits & 1)
        return KeyModifier::Shift;
    return KeyModifier::None;
}

TypedKey KeyOf(uint8_t scan, int function, KeyModifier modifier) {
    if (function != 0)
        return FunctionKey(function, modifier);
    return ExtendedScanKey(scan);
}

SequenceParse Found(TypedKey key) {
    if (!key.valid)
        return {SequenceEnd::Unknown, {}};
    return {SequenceEnd::Key, key};
}

// Parameters: numbers separated by ";", at most two of them matter.
struct Parameters {
    std::array<int, 2> value = {0, 0};
    int count = 0;
};

Parameters ReadParameters(std::string_view digits) {
    Parameters p;
    int current = 0;
    bool any = false;
    for (char c : digits) {
        if (c == ';') {
            if (p.count < 2)
                p.value[std::size_t(p.count)] = current;
            ++p.count;
            current = 0;
            any = false;
        } else {
            current = current * 10 + (c - '0');
            if (current > 999)
                current = 999;
            any = true;
        }
    }
    if (any || p.count > 0) {
        if (p.count < 2)
            p.value[std::size_t(p.count)] = current;
        ++p.count;
    }
    return p;
}

SequenceParse LetterSequence(char final, const Parameters& p) {
    for (const LetterKey& k : LetterKeys)
        if (k.final == final)
            return Found(
                KeyOf(k.scan, k.function, ModifierOf(p.count >= 2 ? p.value[1] : p.value[0])));
    return {SequenceEnd::Unknown, {}};
}

SequenceParse TildeSequence(char final, const Parameters& p) {
    KeyModifier modifier = ModifierOf(p.count >= 2 ? p.value[1] : 0);
    if (final == '$')
        modifier = KeyModifier::Shift;
    else if (final == '^' || final == '@')
        modifier = KeyModifier::Ctrl;
    for (const TildeKey& k : TildeKeys)
        if (k.number == p.value[0])
            return Found(KeyOf(k.scan, k.function, modifier));
    return {SequenceEnd::Unknown, {}};
}

// CSI: parameter bytes, intermediate bytes, one final byte.
SequenceParse ParseCsi(std::string_view body) {
    // The Linux console's F1 to F5: CSI [ A to CSI [ E.
    if (!body.empty() && body.front() == Csi) {
        if (body.size() < 2)
            return {SequenceEnd::Incomplete, {}};
        char letter = body[1];
        if (letter >= 'A' && letter <= 'E')
            return Found(FunctionKey(letter - 'A' + 1, KeyModifier::None));
        return {SequenceEnd::Unknown, {}};
    }
    std::size_t i = 0;
    while (i < body.size() && body[i] >= 0x30 && body[i] <= 0x3F)
        ++i;
    std::string_view parameters = body.substr(0, i);
    // rxvt ends a shifted key with "$", which stands among the intermediate bytes.
    if (i < body.size() && body[i] == '$')
        return TildeSequence('$', ReadParameters(parameters));
    while (i < body.size() && body[i] >= 0x20 && body[i] <= 0x2F)
        ++i;
    if (i >= body.size())
        return {SequenceEnd::Incomplete, {}};
    char final = body[i];
    if (final < 0x40 || final > 0x7E)
        return {SequenceEnd::Unknown, {}};
    bool plain = i == parameters.size();
    for (char c : parameters)
        if (!IsDigit(c) && c != ';')
            plain = false;
    if (!plain)
        return {SequenceEnd::Unknown, {}};
    Parameters p = ReadParameters(parameters);
    if (final == '~' || final == '^' || final == '@')
        return TildeSequence(final, p);
    return LetterSequence(final, p);
}

// SS3: an optional modifier number, then one letter.
SequenceParse ParseSs3(std::string_view body) {
    std::size_t i = 0;
    while (i < body.size() && (IsDigit(body[i]) || body[i] == ';'))
        ++i;
    if (i >= body.size())
        return {SequenceEnd::Incomplete, {}};
    char final = body[i];
    if (final < 0x40 || final > 0x7E)
        return {SequenceEnd::Unknown, {}};
    Parameters p = ReadParameters(body.substr(0, i));
    // "O5P" gives the modifier alone, "O1;5P" after a 1.
    if (p.count == 1) {
        p.value[1] = p.value[0];
        p.count = 2;
    }
    return LetterSequence(final, p);
}

} // namespace

SequenceParse ParseEscapeSequence(std::string_view afterEsc) {
    if (afterEsc.empty())
        return {SequenceEnd::Incomplete, {}};
    if (afterEsc.front() == Csi)
        return ParseCsi(afterEsc.substr(1));
    if (afterEsc.front() == Ss3)
        return ParseSs3(afterEsc.substr(1));
    return {SequenceEnd::NotSequence, {}};
}
