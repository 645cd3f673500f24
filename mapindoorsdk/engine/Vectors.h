#pragma once
// The engine's vector records and its axis-aligned box.

namespace indoor {

struct Vec2f {
    float x = 0, y = 0;
};

struct Vec3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3f&) const = default;
};

struct Vec4f {
    float x = 0, y = 0, z = 0, w = 0;  // red, green, blue, alpha for colours
    bool operator==(const Vec4f&) const = default;
};

struct Vec3d {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vec3d&) const = default;
};

// minX, maxX, minY, maxY, minZ, maxZ. All six 0 means empty.
struct Envelope {
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    bool operator==(const Envelope&) const = default;
};

// The Web-Mercator half extent, in metres.
inline constexpr double kHalfExtent = 20037508.3427892;

// The inverted box the containers start from, so the first union takes the
// member's box.
inline Envelope invertedEnvelope() { return {kHalfExtent, -kHalfExtent, kHalfExtent, -kHalfExtent, 0, 0}; }

bool isNotEmpty(const Envelope& box);
// Widens x and y to take the point; an empty box becomes the point with a
// z range of -0.01 ... 0.01.
void extend(Envelope& box, double x, double y);
// Union: a box with any non-zero value widens to take the other, an all-zero
// one becomes a copy of it.
void unite(Envelope& box, const Envelope& other);

}  // namespace indoor
