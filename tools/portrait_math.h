// Small shaping and noise functions the portrait painter is built from.
//
// The exponential, logarithm, sine and arc tangent are computed here from additions,
// multiplications, divisions and square roots alone, which every IEEE machine rounds alike, so
// the portraits come out bit for bit the same whatever the C library's own functions return.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

inline constexpr double Pi = 3.14159265358979323846;

// e to the power v: v split into whole powers of two and a remainder below half of ln 2.
inline double Exp(double v) {
    constexpr double Ln2 = 0.693147180559945309417;
    if (v < -700)
        return 0;
    v = std::min(v, 700.0);
    double k = std::floor(v / Ln2 + 0.5);
    double r = v - k * Ln2;
    double term = 1, sum = 1;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

// The natural logarithm of v > 0, through the series of 2 artanh((m - 1) / (m + 1)).
inline double Log(double v) {
    constexpr double Ln2 = 0.693147180559945309417, Sqrt2 = 1.41421356237309504880;
    if (v <= 0)
        return -750;
    int exponent = 0;
    double m = std::frexp(v, &exponent);
    if (m < Sqrt2 / 2)
        m *= 2, --exponent;
    double s = (m - 1) / (m + 1), s2 = s * s, power = s, sum = 0;
    for (int n = 1; n <= 27; n += 2) {
        sum += power / n;
        power *= s2;
    }
    return 2 * sum + exponent * Ln2;
}

// base to the power exponent for base >= 0.
inline double Pow(double base, double exponent) {
    if (base <= 0)
        return exponent > 0 ? 0 : 1;
    return Exp(exponent * Log(base));
}

inline double Sin(double v) {
    v -= 2 * Pi * std::floor(v / (2 * Pi) + 0.5); // into -pi to pi
    if (v > Pi / 2)
        v = Pi - v;
    else if (v < -Pi / 2)
        v = -Pi - v;
    double v2 = v * v, term = v, sum = v;
    for (int n = 3; n <= 25; n += 2) {
        term *= -v2 / ((n - 1) * n);
        sum += term;
    }
    return sum;
}

inline double Cos(double v) {
    return Sin(v + Pi / 2);
}

inline double Tanh(double v) {
    double e = Exp(-2 * std::abs(v));
    return std::copysign((1 - e) / (1 + e), v);
}

inline double Hypot(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// The arc tangent of v: halved twice to below tan(pi / 16), then its series.
inline double Atan(double v) {
    bool inverted = std::abs(v) > 1;
    double t = inverted ? 1 / v : v;
    for (int i = 0; i < 2; ++i)
        t /= 1 + std::sqrt(1 + t * t);
    double t2 = t * t, power = t, sum = 0;
    for (int n = 1; n <= 23; n += 2) {
        sum += (n % 4 == 1 ? power : -power) / n;
        power *= t2;
    }
    sum *= 4;
    return inverted ? std::copysign(Pi / 2, v) - sum : sum;
}

// The angle of (x, y) from the positive x axis, -pi to pi.
inline double Atan2(double y, double x) {
    if (x > 0)
        return Atan(y / x);
    if (x < 0)
        return Atan(y / x) + (y >= 0 ? Pi : -Pi);
    return y > 0 ? Pi / 2 : y < 0 ? -Pi / 2 : 0;
}

inline double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

inline double Smoothstep(double edge0, double edge1, double v) {
    double t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A bell of height 1 at (cx, cy) with radii rx, ry.
inline double Bell(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return Exp(-(dx * dx + dy * dy));
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
inline double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    double vx = bx - ax, vy = by - ay;
    double t = Clamp01(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy));
    double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

inline uint32_t HashCell(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Smooth value noise in 0..1 with features about one unit apart.
inline double ValueNoise(double x, double y, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int dx, int dy) {
        return double(HashCell(ix + dx, iy + dy, seed) & 0xFFFF) / 65535.0;
    };
    return Lerp(Lerp(at(0, 0), at(1, 0), tx), Lerp(at(0, 1), at(1, 1), tx), ty);
}

// Three octaves of value noise, 0..1.
inline double FractalNoise(double x, double y, uint32_t seed) {
    return (ValueNoise(x, y, seed) * 4 + ValueNoise(x * 2.1, y * 2.1, seed + 1) * 2 +
            ValueNoise(x * 4.3, y * 4.3, seed + 2)) /
           7;
}
