#!/usr/bin/python3
"""Draws the 48 portraits r11.pcx to r68.pcx as one contact sheet, shaped as the 4:3 screen shows them.

Usage: portrait_sheet.py PORTRAIT_DIR SHEET.png [SCALE]
"""
import sys

from PIL import Image, ImageDraw

PIXEL_ASPECT = (3 * 640) / (4 * 350)


def main():
    source, target = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    cell_w, cell_h = 160 * scale, round(160 * scale * PIXEL_ASPECT)
    gap, label = 6, 14
    sheet = Image.new("RGB", (8 * (cell_w + gap) + gap, 6 * (cell_h + gap + label) + gap), "white")
    draw = ImageDraw.Draw(sheet)
    for series in range(1, 7):
        for position in range(1, 9):
            name = f"r{series}{position}.pcx"
            x = gap + (position - 1) * (cell_w + gap)
            y = gap + (series - 1) * (cell_h + gap + label)
            with Image.open(f"{source}/{name}") as picture:
                shown = picture.convert("RGB").resize(
                    (picture.width * scale, round(picture.height * scale * PIXEL_ASPECT)),
                    Image.NEAREST)
            sheet.paste(shown, (x, y + label))
            draw.text((x, y), name, fill="black")
    sheet.save(target)


if __name__ == "__main__":
    main()
