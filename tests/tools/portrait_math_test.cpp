// The painter's own elementary functions against the C library's over the ranges it uses them on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tools/portrait_math.h"

namespace {

// Compares the painter's elementary functions with the C library's at evenly spaced points, each
// over its own range. A case pairs the two functions with that range, and angles and extreme
// arguments are checked separately.
struct Case {
    const char* name;
    std::function<double(double)> ours, library;
    double from, to;
};

TEST(PortraitMath, ElementaryFunctionsAgreeWithTheLibrary) {
    const Case cases[] = {
        {"Exp", Exp, [](double v) { return std::exp(v); }, -40, 40},
        {"Log", Log, [](double v) { return std::log(v); }, 1e-6, 1e4},
        {"Pow", [](double v) { return Pow(v, 0.6); }, [](double v) { return std::pow(v, 0.6); }, 0,
         3},
        {"Pow40", [](double v) { return Pow(v, 40); }, [](double v) { return std::pow(v, 40); }, 0,
         1},
        {"Sin", Sin, [](double v) { return std::sin(v); }, -200, 200},
        {"Cos", Cos, [](double v) { return std::cos(v); }, -200, 200},
        {"Tanh", Tanh, [](double v) { return std::tanh(v); }, -20, 20},
        {"Atan", [](double v) { return Atan2(v, 1); }, [](double v) { return std::atan(v); }, -1e3,
         1e3},
    };
    for (const Case& c : cases)
        for (int i = 0; i <= 20000; ++i) {
            double v = c.from + (c.to - c.from) * i / 20000;
            double want = c.library(v);
            // The tolerance is absolute up to a magnitude of 1 and relative above it, since
            // Exp(40) is about 2e17 and cannot match to a fixed 1e-13.
            ASSERT_NEAR(want, c.ours(v), 1e-13 * std::max(1.0, std::abs(want)))
                << c.name << " " << v;
        }
}

TEST(PortraitMath, AngleFallsInEveryQuadrant) {
    // Each pair is y, then x. The last lies just past the vertical, where a slip in the quadrant
    // would be off by a half turn.
    const double points[][2] = {{1, 1},  {1, -1}, {-1, 1}, {-1, -1}, {0, 1},
                                {0, -1}, {1, 0},  {-1, 0}, {0, 0},   {3, -1e-9}};
    for (const auto& p : points)
        EXPECT_NEAR(std::atan2(p[0], p[1]), Atan2(p[0], p[1]), 1e-15) << p[0] << ", " << p[1];
    EXPECT_EQ(0.0, Exp(-800));
    EXPECT_EQ(0.0, Pow(0, 2));
}

} // namespace
