// Small 3-vector used both for positions and for linear RGB colours.
#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

struct Vec3 {
    double x = 0, y = 0, z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator*=(double s) { return *this = *this * s; }
};

constexpr Vec3 operator*(double s, Vec3 v) { return v * s; }
constexpr double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 normalize(Vec3 v) { return v / length(v); }
inline Vec3 abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline Vec3 max(Vec3 v, double m) { return {std::max(v.x, m), std::max(v.y, m), std::max(v.z, m)}; }
inline Vec3 mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double smoothstep(double edge0, double edge1, double v) {
    double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// An orthonormal frame given by three axes; used to place tilted objects.
struct Frame {
    Vec3 origin, u, v, w;

    // World point into frame coordinates.
    Vec3 to_local(Vec3 p) const {
        Vec3 d = p - origin;
        return {dot(d, u), dot(d, v), dot(d, w)};
    }
    Vec3 to_world_dir(Vec3 d) const { return u * d.x + v * d.y + w * d.z; }
};

// Rotation of `p` around a unit `axis` by `angle` radians (Rodrigues).
inline Vec3 rotate(Vec3 p, Vec3 axis, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return p * c + cross(axis, p) * s + axis * (dot(axis, p) * (1 - c));
}

// A frame turned from the world axes by `angle` around `axis`.
inline Frame rotated_frame(Vec3 origin, Vec3 axis, double angle) {
    axis = normalize(axis);
    return {origin, rotate({1, 0, 0}, axis, angle), rotate({0, 1, 0}, axis, angle), rotate({0, 0, 1}, axis, angle)};
}

}  // namespace artgen
