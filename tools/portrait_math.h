// Small shaping and noise functions the portrait painter is built from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    return std::exp(-(dx * dx + dy * dy));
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
