/*
 * Rotation, angle, interpolation and colour helpers, plus a float formatter. Angles are in degrees
 * at the interface and turned into radians only around the trigonometric calls. quatFromEuler and
 * eulerFromQuat share one rotation order and must change together. Degenerate input, such as a
 * zero-length vector, gets a defined result instead of a division by zero.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

// The rightmost factor acts first: a vector is turned about z, then x, then y.
Quat quatFromEuler(Vec3 degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDeg2Rad, axis::right);
    const Quat qy = glm::angleAxis(degrees.y * kDeg2Rad, axis::up);
    const Quat qz = glm::angleAxis(degrees.z * kDeg2Rad, axis::forward);
    return qy * qx * qz;
}

namespace {
// Brings an angle into [0, 360): -30 becomes 330 and 720 becomes 0.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // fmod of a tiny negative number plus 360 rounds to 360 itself.
    if (d >= 360.0f)
        d = 0.0f;
    return d;
}
} // namespace

// x comes from asin, so before wrapping it lies within -90 to 90. Angles outside that range come
// back as a different triple for the same rotation.
Vec3 eulerFromQuat(const Quat& q) {
    // The rotation matrix of Ry * Rx * Rz has m[1][2] = -sin(x), m[0][2] = sin(y)cos(x),
    // m[2][2] = cos(y)cos(x), m[1][0] = cos(x)sin(z), m[1][1] = cos(x)cos(z) (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; }; // glm is column-major
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Near a sine of 1 or -1, cos(x) is almost zero and both atan2 calls would work on rounding
    // noise.
    if (std::abs(sx) < 0.9999995f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: z and y turn about the same axis; put it all into y.
        y = std::atan2(-at(2, 0), at(0, 0));
        // With z at 0 the matrix's first column is (cos y, 0, -sin y), which is where y was read
        // from.
        z = 0.0f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat quatAngleAxis(float degrees, Vec3 axisVector) {
    // angleAxis expects a unit axis; one too short to have a direction gives no rotation.
    const float len = glm::length(axisVector);
    if (len < 1e-12f)
        return quatIdentity();
    return glm::angleAxis(degrees * kDeg2Rad, axisVector / len);
}

Quat quatFromTo(Vec3 from, Vec3 to) {
    const Vec3 a = normalizedOrZero(from);
    const Vec3 b = normalizedOrZero(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f))
        return quatIdentity();
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vec3 ortho = glm::cross(axis::right, a);
        if (glm::length(ortho) < 1e-6f)
            ortho = glm::cross(axis::up, a);
        return glm::angleAxis(kPi, glm::normalize(ortho));
    }
    const Vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) points the same way as the half-angle quaternion, so normalizing is
    // enough. For a right angle, w and the axis part both become about 0.707. Near opposite
    // vectors both shrink to zero, hence the branch above.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat quatLookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0.0f))
        return quatIdentity();
    // `up` need be neither unit length nor perpendicular to `forward`; it only picks the side, and
    // the true up is rebuilt from f and r.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // `up` is parallel to `forward`: any right-hand side will do; pick a stable one.
        r = glm::cross(std::abs(f.y) < 0.999f ? axis::up : axis::forward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float quatAngle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so abs picks the shorter way and the result stays within 0
    // to 180.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, as acos is too imprecise near 1.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

// Lands on the target instead of overshooting: from 3 towards 10, a step of 2 gives 5 and a step
// of 8 gives 10.
float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test matters when maxDelta is negative, as the division below would otherwise be by
    // zero.
    if (dist <= maxDelta || dist == 0.0f)
        return target;
    return current + d / dist * maxDelta;
}

// Shortest signed turn, in (-180, 180]: from 350 to 10 the remainder -340 becomes 20.
float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    return d;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Also works when a is greater than b: (10, 0, 7.5) gives 0.25. An empty range gives 0.
float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

float angleBetween(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// The sign is that of the turn as seen along `around`: from x to y is 90 about +z and -90 about
// -z.
float signedAngle(Vec3 from, Vec3 to, Vec3 around) {
    const float a = angleBetween(from, to);
    return glm::dot(around, glm::cross(from, to)) < 0.0f ? -a : a;
}

Vec3 projectOnPlane(Vec3 v, Vec3 n) {
    const float len2 = glm::dot(n, n);
    if (len2 < 1e-15f)
        return v;
    // Dividing by the squared length lets `n` have any length: (1, 2, 0) with n = (0, 2, 0) gives
    // (1, 0, 0).
    return v - n * (glm::dot(v, n) / len2);
}

Vec3 normalizedOrZero(Vec3 v) {
    const float len = glm::length(v);
    // Returns an exact zero for tiny vectors, which quatFromTo and quatLookRotation test for with
    // ==.
    return len > 1e-5f ? v / len : Vec3(0.0f);
}

bool approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude; the tiny floor lets 0 equal 0 under
    // the strict comparison.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-45f * 8.0f);
}

Color32 toColor32(const Color& c) {
    // Rounds half away from zero as lround does, without its library call (pictures of a
    // million pixels go through here); in double, where adding the half is exact.
    auto byte = [](float v) {
        // For example 0.5 gives 127.5, which becomes 128.
        const float x = clamp01(v) * 255.0f;
        return x > 0.0f ? static_cast<std::uint8_t>(static_cast<double>(x) + 0.5) : std::uint8_t{0};
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color toColor(const Color32& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string formatFloat(float v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0.0f)
        return std::signbit(v) ? "-0" : "0";

    // Shortest round-trip digits from the standard library, then laid out in general form.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // to_chars writes no terminator, so the end comes from res.ptr.
    std::string sci(buf, res.ptr);
    const bool negative = sci[0] == '-';
    if (negative)
        sci.erase(0, 1);
    const auto e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(sci.substr(e + 1));

    std::string out = negative ? "-" : "";
    // Very large or small values keep an exponent of at least two digits: 1e20 gives "1E+20".
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ebuf;
    } else if (exponent < 0) {
        out += "0.";
        // 0.00025 has exponent -4, so three zeros go before "25".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            // Pads whole numbers whose trailing zeros the shortest digits dropped: 1500 has only
            // "15".
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    }
    return out;
}

} // namespace engine
