#pragma once
// Pictures drawn from vector shapes: the interface's skin and icons are made at start from
// circles, rounded boxes, polygons and strokes with smooth edges, instead of image files.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

/// An RGBA picture (straight alpha) that shapes are painted onto, each over what is there.
/// Points are pixels from the top-left corner, y down; a pixel's centre is at +0.5. Edges are
/// smoothed over about one pixel.
class VectorCanvas {
public:
    VectorCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    void fillCircle(Vec2 centre, float radius, Color color);
    /// A ring between two radii.
    void fillRing(Vec2 centre, float inner, float outer, Color color);
    /// A slice of a disc from angle `from` to `to` (degrees clockwise from straight up).
    void fillSector(Vec2 centre, float radius, float from, float to, Color color);
    void fillRoundedRect(Vec2 min, Vec2 max, float radius, Color color);
    /// As fillRoundedRect, shading from `top` at the top edge to `bottom` at the bottom one.
    void fillRoundedRectGradient(Vec2 min, Vec2 max, float radius, Color top, Color bottom);
    /// Clears a rounded box back to transparent (a frame's opening).
    void eraseRoundedRect(Vec2 min, Vec2 max, float radius);
    /// A rounded box's shadow, its edge blurred over `blur` pixels.
    void softShadow(Vec2 min, Vec2 max, float radius, float blur, Color color);
    /// A polygon (points in order, either way round; concave is fine).
    void fillPolygon(const std::vector<Vec2>& points, Color color);
    /// A line `width` wide with round ends.
    void strokeLine(Vec2 from, Vec2 to, float width, Color color);
    /// Lines through the points in turn, with round joints.
    void strokePolyline(const std::vector<Vec2>& points, float width, Color color);

    /// The pixels, rows from the top. Fully clear pixels take the colour of their nearest
    /// painted neighbours, so a scaled picture has no dark fringe.
    std::vector<std::uint8_t> pixels() const;
    /// The colour at a pixel (for tests); precondition: inside the picture.
    Color at(int x, int y) const;

private:
    // Paints `color` with the coverage (0..1) that `cover` gives each pixel centre, within
    // the box [x0, x1) x [y0, y1).
    template <class F>
    void paint(float x0, float y0, float x1, float y1, Color color, F&& cover);
    void blend(int x, int y, Color c, float coverage);

    int m_width;
    int m_height;
    std::vector<Vec4> m_pixels;
};

} // namespace engine
