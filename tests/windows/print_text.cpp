// Prints a CP866 text file through the printer device and exits with the printer's code.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_text FILE\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "print_text: cannot read %s\n", argv[1]);
        return 66;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return PrintText(text).code;
}
