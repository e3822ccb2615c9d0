// QR codes from libqrencode, turned into half-block text rows.
#include "shell/address_code.h"

#include <qrencode.h>

#include <memory>

namespace {

inline constexpr int Margin = 2;
// CP866: full block, upper half, lower half.
inline constexpr char FullBlock = char(0xDB);
inline constexpr char UpperHalf = char(0xDF);
inline constexpr char LowerHalf = char(0xDC);

struct CodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

std::vector<std::string> AddressCodeRows(std::string_view text) {
    const std::string data(text);
    std::unique_ptr<QRcode, CodeFree> code(QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_L));
    if (!code)
        return {};
    const int modules = code->width;
    const int side = modules + 2 * Margin;
    // Light outside the code itself; a module's lowest bit is set when it is dark.
    auto light = [&](int x, int y) {
        x -= Margin;
        y -= Margin;
        if (x < 0 || y < 0 || x >= modules || y >= modules)
            return true;
        return (code->data[y * modules + x] & 1) == 0;
    };
    std::vector<std::string> rows;
    for (int y = 0; y < side; y += 2) {
        std::string row;
        for (int x = 0; x < side; ++x) {
            const bool top = light(x, y);
            const bool bottom = y + 1 < side && light(x, y + 1);
            row += top && bottom ? FullBlock : top ? UpperHalf : bottom ? LowerHalf : ' ';
        }
        rows.push_back(row);
    }
    return rows;
}
