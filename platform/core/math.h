#pragma once
// Vector, rotation and colour types of the engine. y is up, z is forward, x is right; a
// rotation given as Euler angles is in degrees and applied about z, then x, then y.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Quat quatIdentity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

namespace axis {
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
} // namespace axis

/// Rotation from Euler angles in degrees: about z, then x, then y.
Quat quatFromEuler(Vec3 degrees);
inline Quat quatFromEuler(float x, float y, float z) {
    return quatFromEuler(Vec3{x, y, z});
}
/// Euler angles in degrees, each in [0, 360), that quatFromEuler turns back into q.
Vec3 eulerFromQuat(const Quat& q);
/// Rotation by `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat quatAngleAxis(float degrees, Vec3 axis);
/// Shortest rotation that turns direction `from` into direction `to`.
Quat quatFromTo(Vec3 from, Vec3 to);
/// Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives identity.
Quat quatLookRotation(Vec3 forward, Vec3 up = axis::up);
/// Angle in degrees between two rotations.
float quatAngle(const Quat& a, const Quat& b);

/// Moves `current` towards `target` by at most `maxDelta`, never past it.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Shortest difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float clamp01(float v);
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
/// Angle in degrees between two directions, in [0, 180].
float angleBetween(Vec3 from, Vec3 to);
/// Signed angle in degrees from `from` to `to` about `around`.
float signedAngle(Vec3 from, Vec3 to, Vec3 around);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
/// Normalised copy, or zero for a (nearly) zero vector.
Vec3 normalizedOrZero(Vec3 v);
bool approximately(float a, float b);

/// A colour of four floats, usually 0 to 1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

/// A colour of four bytes.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

Color32 toColor32(const Color& c);
Color toColor(const Color32& c);
Color lerp(const Color& a, const Color& b, float t);

/// Shortest decimal text that reads back as the same float, in general form: fixed notation
/// for decimal exponents from -4 to 14 ("1500", "0.5", "0.0001"), else "1E-05", "1E+15".
std::string formatFloat(float v);

} // namespace engine
