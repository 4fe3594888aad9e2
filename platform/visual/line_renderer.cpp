/*
 * Keeps the points, widths and colours of a line and works out what is needed to draw it. Setters
 * check counts, indices and finiteness before storing, and a refused call logs an error and leaves
 * the line as it was, so the stored points and widths stay finite. worldPositions turns the stored
 * points into world-frame ones, while widthAt and colorAt blend between the values at the two
 * ends.
 */
#include "platform/visual/line_renderer.h"

#include <cmath>

#include "platform/core/world.h"

namespace engine {

namespace {
bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

void LineRenderer::setPositionCount(int count) {
    if (count < 0) {
        world().log().error("Line renderer on " + object().path() + ": position count " +
                            std::to_string(count) + " refused");
        return;
    }
    // Points already set keep their values when the line grows; shrinking drops points from the
    // end.
    m_positions.resize(static_cast<std::size_t>(count), Vec3(0.0f));
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        world().log().error("Line renderer on " + object().path() + ": position " + std::to_string(index) +
                            " is outside the " + std::to_string(positionCount()) + " points of the line");
        return;
    }
    if (!finite(position)) {
        world().log().error("Line renderer on " + object().path() + ": position " + std::to_string(index) +
                            " refused: not a finite point");
        return;
    }
    m_positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::position(int index) const {
    if (index < 0 || index >= positionCount()) {
        world().log().error("Line renderer on " + object().path() + ": position " + std::to_string(index) +
                            " is outside the " + std::to_string(positionCount()) + " points of the line");
        return Vec3(0.0f);
    }
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::setPositions(std::vector<Vec3> positions) {
    // The whole list is checked before the member is touched, so one bad point leaves the old line
    // complete instead of mixing two lines.
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (!finite(positions[i])) {
            world().log().error("Line renderer on " + object().path() + ": positions refused: point " +
                                std::to_string(i) + " is not finite");
            return;
        }
    m_positions = std::move(positions);
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (m_useWorldSpace)
        return m_positions;
    std::vector<Vec3> out;
    out.reserve(m_positions.size());
    // The matrix is fetched once for the whole line; w = 1 below makes its translation count, as
    // points need.
    const Mat4 toWorld = transform().localToWorldMatrix();
    for (const Vec3& p : m_positions)
        out.emplace_back(toWorld * Vec4(p, 1.0f));
    return out;
}

bool LineRenderer::acceptWidth(float width, const char* which) const {
    if (std::isfinite(width) && width >= 0.0f)
        return true;
    world().log().error("Line renderer on " + object().path() + ": " + which + " width " +
                        std::to_string(width) + " refused: it must be a finite number, 0 or more");
    return false;
}

void LineRenderer::setStartWidth(float width) {
    if (acceptWidth(width, "start"))
        m_startWidth = width;
}

void LineRenderer::setEndWidth(float width) {
    if (acceptWidth(width, "end"))
        m_endWidth = width;
}

float LineRenderer::widthAt(float t) const {
    // Clamping holds t to the strip: with widths 1 and 3, t = 0.25 gives 1.5 and t = 2 gives 3.
    return lerp(m_startWidth, m_endWidth, clamp01(t));
}

Color LineRenderer::colorAt(float t) const {
    return lerp(m_startColor, m_endColor, clamp01(t));
}

} // namespace engine
