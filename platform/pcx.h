// The PCX picture display: the toolkit's display type, video mode and file display calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Results of the PCX calls.
namespace PcxResult {
inline constexpr int Ok = 0;
inline constexpr int CannotOpen = -1;
inline constexpr int CannotRead = -3; // read error, or the file ends early
inline constexpr int NotPcx = -5;     // not a PCX file, or one of a kind not shown here
inline constexpr int NoDisplayType = -6;
inline constexpr int WrongMode = -7;
} // namespace PcxResult

// The display type "EGA 640x350x16", the only one shown here.
inline constexpr int PcxEgaDisplayType = 5;

// The toolkit's own start: no display type selected. Runs once at program start.
void InitPcxKit();
// 0 for a known type number (0 to 21; only 5 can show pictures), -6 otherwise.
int SelectDisplayType(int type);
// 1 switches to the display type's mode (opening the graphics display only when it is not
// open already), 0 back to text mode (the display closed); -7 for any other argument.
// Switching on gives -6 with no display type selected, and -7 when the selected type is
// not 5 or the display cannot be opened.
int SetPcxVideoMode(int mode);

// Opens, reads and decodes the file onto the graphics surface with its upper-left corner
// at (x, y); x is taken in whole bytes of 8 pixels. The file's palette is not applied.
// Returns a PcxResult code.
int DisplayPcxFile(const char* name, int x, int y);
// The decoding of a whole file's bytes onto the surface: 0, -3 or -5.
// Every header field is checked before anything is written; the picture is cut at the
// right and lower edges of the screen.
int DecodePcx(std::span<const uint8_t> file, int x, int y);
// The whole file's bytes, as DisplayPcxFile reads them: 0, -1 or -3.
int ReadPcxFile(const char* name, std::vector<uint8_t>& bytes);
// The picture's width and height from its header, checked as DecodePcx checks it: 0, -3 or -5.
int PcxPictureSize(std::span<const uint8_t> file, int& width, int& height);
