// Writes the stand-in portraits r11.pcx .. r68.pcx into the current directory, for the
// tests that run the real mab.
#include <cstdio>
#include <cstring>

#include "tests/presenter/portrait_fixture.h"

int main() {
    if (int error = WriteFixturePortraits(); error != 0) {
        std::fprintf(stderr, "write_test_portraits: %s\n", std::strerror(error));
        return 1;
    }
    return 0;
}
