#pragma once
#include <vector>

#include "platform/visual/renderer.h"

namespace engine {

/// How a line's strip is turned: towards the camera (a line in the air), or lying flat with its
/// width across the world's horizontal (a route drawn on the ground, which then stays under
/// what stands on it instead of rising towards the camera).
enum class LineAlignment { View, Flat };

/// A strip of line segments through its positions, as wide as it is told from the first
/// point to the last. Positions are in the world frame (the default) or, with
/// setUseWorldSpace(false), in the object's own frame so the line moves with it.
class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows (new points at the origin) or shrinks the strip. A negative count is refused with
    /// an error in the log.
    void setPositionCount(int count);
    /// An index outside [0, positionCount()) or a point that is not finite is refused with an
    /// error in the log.
    void setPosition(int index, Vec3 position);
    /// The point as given (in the line's frame); zero, with an error in the log, for an index
    /// outside [0, positionCount()).
    Vec3 position(int index) const;
    /// Replaces every point (and the count). Refused with an error when a point is not finite.
    void setPositions(std::vector<Vec3> positions);
    const std::vector<Vec3>& positions() const { return m_positions; }
    /// The points in the world frame, as the backend draws them.
    std::vector<Vec3> worldPositions() const;

    bool useWorldSpace() const { return m_useWorldSpace; }
    void setUseWorldSpace(bool world) { m_useWorldSpace = world; }
    /// Joins the last point back to the first.
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    LineAlignment alignment() const { return m_alignment; }
    void setAlignment(LineAlignment alignment) { m_alignment = alignment; }

    /// World units. Negative or non-finite widths are refused with an error in the log.
    float startWidth() const { return m_startWidth; }
    float endWidth() const { return m_endWidth; }
    void setStartWidth(float width);
    void setEndWidth(float width);
    /// The width at `t` along the strip (0 = first point, 1 = last).
    float widthAt(float t) const;

    Color startColor() const { return m_startColor; }
    Color endColor() const { return m_endColor; }
    void setStartColor(Color c) { m_startColor = c; }
    void setEndColor(Color c) { m_endColor = c; }
    Color colorAt(float t) const;

private:
    bool acceptWidth(float width, const char* which) const;

    std::vector<Vec3> m_positions;
    bool m_useWorldSpace = true;
    bool m_loop = false;
    LineAlignment m_alignment = LineAlignment::View;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    Color m_startColor = Color::white();
    Color m_endColor = Color::white();
};

} // namespace engine
