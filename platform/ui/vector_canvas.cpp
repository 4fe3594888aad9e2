/*
 * Rasterises shapes in software into a buffer of float colours. Most shapes give paint a bounding
 * box and a function from a pixel centre to coverage, usually made from a signed distance; paint
 * clips the box to the picture and hands each pixel to blend, which composites it over what is
 * there. Gradients, polygons and erasing run their own loops over a box clipped the same way. The
 * order of calls matters, since later shapes cover or erase earlier ones. At the end pixels()
 * converts a copy of the buffer to bytes.
 */
#include "platform/ui/vector_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A centre right on the edge (0) gives 0.5, one 0.25 outside gives 0.25, and from half a pixel
// inside or outside the result is a full 1 or 0.
float coverageOf(float distance) {
    // A signed distance in pixels (negative inside) to the part of a pixel that is covered.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Folds the point into one quadrant by symmetry and measures from the centre of that corner's arc.
// For a box from 0 to 10 with radius 2, the point (5, 9) gives q = (-3, 1): length 1, plus 0,
// minus 2 is -1, one pixel inside the bottom edge.
float roundedBoxDistance(Vec2 p, Vec2 min, Vec2 max, float radius) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // A radius larger than half the shorter side is cut to it, so a 20 x 10 box with radius 99
    // gets 5 and becomes a pill.
    const float r = std::min({radius, half.x, half.y});
    const Vec2 q = glm::abs(p - centre) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping measures points beyond an end to that end, which makes the caps round. A segment of
    // no length takes t = 0 instead of dividing by zero, and so draws a dot.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

} // namespace

// A size below 1 becomes 1, so the buffer holds at least one pixel. The buffer's size is taken
// from the clamped members, which must therefore be declared before it.
VectorCanvas::VectorCanvas(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), Vec4(0.0f)) {}

// Composites in straight alpha, without bounds checks: callers clip x and y first. Red at alpha
// 0.5 over opaque blue gives out = 0.5 + 1 x 0.5 = 1 and the colour (0.5, 0, 0.5).
void VectorCanvas::blend(int x, int y, Color c, float coverage) {
    const float a = c.a * coverage;
    // Besides saving work, this keeps `out` above zero for the division below.
    if (a <= 0.0f)
        return;
    Vec4& d = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                       static_cast<std::size_t>(x)];
    const float out = a + d.w * (1.0f - a);
    const Vec3 rgb = (Vec3(c.r, c.g, c.b) * a + Vec3(d) * d.w * (1.0f - a)) / out;
    d = Vec4(rgb, out);
}

template <class F>
void VectorCanvas::paint(float x0, float y0, float x1, float y1, Color color, F&& cover) {
    // The box grows by a pixel on each side because a smooth edge reaches half a pixel past the
    // shape. A box wholly off the picture leaves an empty range, and the loops do nothing.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(m_width, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(m_height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
            blend(x, y, color, cover(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
}

void VectorCanvas::fillCircle(Vec2 c, float radius, Color color) {
    paint(c.x - radius, c.y - radius, c.x + radius, c.y + radius, color,
          [&](Vec2 p) { return coverageOf(glm::length(p - c) - radius); });
}

void VectorCanvas::fillRing(Vec2 c, float inner, float outer, Color color) {
    paint(c.x - outer, c.y - outer, c.x + outer, c.y + outer, color, [&](Vec2 p) {
        const float d = glm::length(p - c);
        // The larger of the two distances is the overlap of "inside the outer circle" and "outside
        // the inner one". With radii 3 and 5, a point at 4 gives -1 and is covered; one at 2 gives
        // 1 and is not.
        return coverageOf(std::max(d - outer, inner - d));
    });
}

void VectorCanvas::fillSector(Vec2 c, float radius, float from, float to, Color color) {
    // Per pixel: how far inside both straight sides (the angle to the nearer side times the
    // distance from the centre, which is the distance to that side near it), smoothed over a
    // pixel, cut by the disc's smooth edge.
    if (to < from)
        std::swap(from, to);
    const float span = std::min(to - from, 360.0f);
    const float middle = (from + to) * 0.5f;
    // Only the slice's own box is painted: the centre, the ends of its arc and the points of
    // the arc straight up, right, down or left of the centre.
    Vec2 lo = c - Vec2(radius);
    Vec2 hi = c + Vec2(radius);
    // A full turn keeps the whole disc's box set above.
    if (span < 360.0f) {
        const auto onArc = [&](float degrees) {
            const float a = degrees * kDeg2Rad;
            // Zero degrees points up because y grows downwards: 0 gives (0, -1) and 90 gives (1,
            // 0), to the right.
            return c + Vec2(std::sin(a), -std::cos(a)) * radius;
        };
        lo = glm::min(c, glm::min(onArc(from), onArc(to)));
        hi = glm::max(c, glm::max(onArc(from), onArc(to)));
        // Visits the multiples of 90 within the slice, where the arc can reach past its ends. From
        // 45 to 200 these are 90 and 180, so the box grows to the right and down.
        for (float quarter = std::ceil(from / 90.0f) * 90.0f; quarter < to; quarter += 90.0f) {
            lo = glm::min(lo, onArc(quarter));
            hi = glm::max(hi, onArc(quarter));
        }
    }
    paint(lo.x, lo.y, hi.x, hi.y, color, [&](Vec2 p) {
        const Vec2 d = p - c;
        const float r = glm::length(d);
        // Without this case a full disc would show a half-covered seam opposite its middle angle,
        // where the distance to the sides comes out as 0.
        if (span >= 360.0f)
            return coverageOf(r - radius);
        // Degrees clockwise from straight up, then relative to the slice's middle (-180..180).
        float a = std::atan2(d.x, -d.y) / kDeg2Rad - middle;
        // Wraps the difference so that slices across 0 or 360 work. For 300 to 400 the middle is
        // 350; a pixel at 10 degrees gives -340, which becomes 20, well within the half span of
        // 50.
        a = std::remainder(a, 360.0f);
        const float inside = (span * 0.5f - std::abs(a)) * kDeg2Rad * r;
        return std::clamp(0.5f + inside, 0.0f, 1.0f) * coverageOf(r - radius);
    });
}

void VectorCanvas::fillRoundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    paint(min.x, min.y, max.x, max.y, color,
          [&](Vec2 p) { return coverageOf(roundedBoxDistance(p, min, max, radius)); });
}

void VectorCanvas::eraseRoundedRect(Vec2 min, Vec2 max, float radius) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    const int ix1 = std::min(m_width, static_cast<int>(std::ceil(max.x)) + 1);
    const int iy1 = std::min(m_height, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            Vec4& d = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(x)];
            // Scales alpha and leaves the colour: coverage 0.25 turns alpha 0.8 into 0.6. blend
            // cannot do this, since painting never lowers alpha.
            d.w *= 1.0f - coverageOf(roundedBoxDistance(p, min, max, radius));
        }
}

void VectorCanvas::fillRoundedRectGradient(Vec2 min, Vec2 max, float radius, Color top, Color bottom) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    const int ix1 = std::min(m_width, static_cast<int>(std::ceil(max.x)) + 1);
    const int iy1 = std::min(m_height, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        // The shade is taken at the row's centre and shared by the whole row. In a box from y = 10
        // to 20, row 10 gets 0.05 and row 19 gets 0.95. The divisor of at least 1 guards a box
        // with no height.
        const float t =
            std::clamp((static_cast<float>(y) + 0.5f - min.y) / std::max(1.0f, max.y - min.y), 0.0f, 1.0f);
        const Color c = lerp(top, bottom, t);
        for (int x = ix0; x < ix1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            blend(x, y, c, coverageOf(roundedBoxDistance(p, min, max, radius)));
        }
    }
}

void VectorCanvas::softShadow(Vec2 min, Vec2 max, float radius, float blur, Color color) {
    // The floor keeps the division by 2b valid when no blur is asked for.
    const float b = std::max(blur, 0.5f);
    paint(min.x - b, min.y - b, max.x + b, max.y + b, color, [&](Vec2 p) {
        const float d = roundedBoxDistance(p, min, max, radius);
        // Falls from 1 at b pixels inside the edge to 0 at b outside, which is why the painted box
        // is widened by b. With b = 4, d = 2 gives t = 0.25, smoothed to about 0.16.
        const float t = std::clamp(0.5f - d / (2.0f * b), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
}

void VectorCanvas::fillPolygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3)
        return;
    Vec2 lo = points.front();
    Vec2 hi = points.front();
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Each pixel's coverage is its share of a 4 x 4 grid of samples inside (even-odd). The
    // edges a row of samples crosses are found once for the row, not once for each sample.
    constexpr int kGrid = 4;
    const int ix0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    const int ix1 = std::min(m_width, static_cast<int>(std::ceil(hi.x)) + 1);
    const int iy1 = std::min(m_height, static_cast<int>(std::ceil(hi.y)) + 1);
    // A negative width would turn into a huge size when the row buffer is made.
    if (ix1 <= ix0)
        return;
    std::vector<int> hits(static_cast<std::size_t>(ix1 - ix0));
    std::vector<float> crossings;
    for (int y = iy0; y < iy1; ++y) {
        std::fill(hits.begin(), hits.end(), 0);
        for (int sy = 0; sy < kGrid; ++sy) {
            // The sample rows of pixel row y lie at y + 0.125, 0.375, 0.625 and 0.875; the columns
            // below are spaced alike.
            const float py =
                static_cast<float>(y) + 0.5f + (static_cast<float>(sy) + 0.5f) / float(kGrid) - 0.5f;
            crossings.clear();
            // j trails i by one and starts at the last point, so the closing edge is included
            // without repeating the first point.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2& a = points[i];
                const Vec2& b = points[j];
                // Counting "above" strictly makes a corner lying on the sample row belong to one
                // side, so a boundary passing through it is crossed once. Level edges fail the
                // test, which also keeps b.y - a.y from being zero.
                if ((a.y > py) != (b.y > py))
                    crossings.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
            }
            if (crossings.empty())
                continue;
            for (int x = ix0; x < ix1; ++x)
                for (int sx = 0; sx < kGrid; ++sx) {
                    const float px =
                        static_cast<float>(x) + 0.5f + (static_cast<float>(sx) + 0.5f) / float(kGrid) - 0.5f;
                    int crossed = 0;
                    for (float at : crossings)
                        crossed += px < at ? 1 : 0;
                    // An odd number of crossings to the right means the sample is inside. With 8
                    // of 16 samples inside, the pixel ends up with coverage 0.5.
                    hits[static_cast<std::size_t>(x - ix0)] += crossed & 1;
                }
        }
        for (int x = ix0; x < ix1; ++x)
            blend(x, y, color, static_cast<float>(hits[static_cast<std::size_t>(x - ix0)]) / (kGrid * kGrid));
    }
}

void VectorCanvas::strokeLine(Vec2 a, Vec2 b, float width, Color color) {
    const float r = width * 0.5f;
    // The box is widened by half the width so that the round caps fit in it.
    paint(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
          color, [&](Vec2 p) { return coverageOf(segmentDistance(p, a, b) - r); });
}

void VectorCanvas::strokePolyline(const std::vector<Vec2>& points, float width, Color color) {
    if (points.size() < 2)
        return;
    // One pass over the union of the segments, so the joints are not painted twice.
    const float r = width * 0.5f;
    Vec2 lo = points.front();
    Vec2 hi = points.front();
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    paint(lo.x - r, lo.y - r, hi.x + r, hi.y + r, color, [&](Vec2 p) {
        float d = 1e9f;
        // Taking the nearest segment gives the distance to the whole line. Painting the segments
        // one by one would darken a translucent colour where they meet.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            d = std::min(d, segmentDistance(p, points[i], points[i + 1]));
        return coverageOf(d - r);
    });
}

Color VectorCanvas::at(int x, int y) const {
    const Vec4& p = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                             static_cast<std::size_t>(x)];
    return {p.x, p.y, p.z, p.w};
}

std::vector<std::uint8_t> VectorCanvas::pixels() const {
    // Works on a copy, so the canvas keeps its own values and can be painted further after an
    // export.
    std::vector<Vec4> px = m_pixels;
    // Spread colours into the clear pixels beside painted ones, twice.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass reads px and writes next, so colour spreads by one pixel per pass whatever the
        // scan order.
        std::vector<Vec4> next = px;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                Vec4& p = next[static_cast<std::size_t>(y * m_width + x)];
                // Pixels with alpha are left as painted. Clear ones that already hold a colour,
                // through erasing or the pass before, keep it.
                if (p.w > 0.0f || Vec3(p) != Vec3(0.0f))
                    continue;
                Vec3 sum(0.0f);
                float weight = 0.0f;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                            continue;
                        const Vec4& n = px[static_cast<std::size_t>(ny * m_width + nx)];
                        // Painted neighbours count by their alpha. Clear ones with a colour count
                        // a little, so the second pass can carry on from the first while painted
                        // pixels still dominate.
                        const float w = n.w > 0.0f ? n.w : (Vec3(n) != Vec3(0.0f) ? 0.01f : 0.0f);
                        sum += Vec3(n) * w;
                        weight += w;
                    }
                if (weight > 0.0f)
                    p = Vec4(sum / weight, 0.0f);
            }
        px = std::move(next);
    }
    std::vector<std::uint8_t> out(px.size() * 4);
    for (std::size_t i = 0; i < px.size(); ++i) {
        const Color32 c = toColor32({px[i].x, px[i].y, px[i].z, px[i].w});
        out[i * 4] = c.r;
        out[i * 4 + 1] = c.g;
        out[i * 4 + 2] = c.b;
        out[i * 4 + 3] = c.a;
    }
    return out;
}

} // namespace engine
