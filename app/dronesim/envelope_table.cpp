/*
 * Numbers the flights of a grid, adds their figures up per cell and renders the cells as text or
 * as a PNG. A flight number becomes route, step and seed through EnvelopeGrid::flight; add then
 * uses route and step to find the cell, so seeds merge. Both outputs take their strings from
 * rows(), which fixes the line order: the header, then each route with its steps. writePng relies
 * on that same order when it colours the lines.
 */
#include "envelope_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include "platform/core/files.h"
#include "platform/window/font.h"

// With 3 steps and 10 seeds a route takes 30 flights, so k = 47 is route 1, step 17 / 10 = 1, seed
// 7. The steps and seeds must not be empty, or the divisions are by zero.
EnvelopeGrid::Flight EnvelopeGrid::flight(int k) const {
    const int perRoute = static_cast<int>(steps.size()) * seeds;
    return {k / perRoute, (k % perRoute) / seeds, k % seeds};
}

// The cells are sized from m_grid, not from the parameter, which has been moved from by then. This
// needs m_grid to be declared before m_cells.
EnvelopeTable::EnvelopeTable(EnvelopeGrid grid)
    : m_grid(std::move(grid)), m_cells(m_grid.routes.size() * m_grid.steps.size()) {}

// With 3 steps, route 1 at step 2 is element 1 * 3 + 2 = 5. The indices are not checked.
const EnvelopeTable::Cell& EnvelopeTable::cell(int route, int step) const {
    return m_cells[static_cast<std::size_t>(route) * m_grid.steps.size() + static_cast<std::size_t>(step)];
}

void EnvelopeTable::add(const EnvelopeGrid::Flight& which, const EnvelopeFlight& f) {
    Cell& c = m_cells[static_cast<std::size_t>(which.route) * m_grid.steps.size() +
                      static_cast<std::size_t>(which.step)];
    ++c.flights;
    c.lost += f.lost ? 1 : 0;
    // Counted apart from losses: a flight lost after the settle time still adds its distances,
    // while one that ended sooner has none and would pull the mean towards zero.
    if (f.settled) {
        ++c.settled;
        c.sumMeanDistance += f.meanDistance;
        c.largestDistance = std::max(c.largestDistance, f.largestDistance);
    }
    // A negative time means the drone never hovered; it stays out of the sum so that the mean
    // covers only flights that did.
    if (f.hoverAt >= 0.0) {
        ++c.hovered;
        c.sumHoverAt += f.hoverAt;
    }
}

std::vector<std::array<std::string, 6>> EnvelopeTable::rows() const {
    std::vector<std::array<std::string, 6>> out;
    out.push_back({"route", "step (s)", "lost", "mean error", "largest error", "hover at (s)"});
    for (std::size_t r = 0; r < m_grid.routes.size(); ++r) {
        const EnvelopeGrid::Route& route = m_grid.routes[r];
        const std::string name =
            route.route == SimRoute::Point ? "point" : fmt::format("square {:g}", route.side);
        for (std::size_t s = 0; s < m_grid.steps.size(); ++s) {
            const Cell& c = cell(static_cast<int>(r), static_cast<int>(s));
            std::string hover = c.hovered > 0 ? fmt::format("{:.1f}", c.meanHoverAt()) : "never";
            // The mean alone would hide the flights that never hovered: with 7 of 10 hovering at
            // 4.2 s on average the field reads "4.2 (3 never)".
            if (c.hovered > 0 && c.hovered < c.flights)
                hover += fmt::format(" ({} never)", c.flights - c.hovered);
            out.push_back({name, fmt::format("{:g}", m_grid.steps[s]),
                           fmt::format("{}/{}", c.lost, c.flights), fmt::format("{:.3f}", c.meanDistance()),
                           fmt::format("{:.3f}", c.largestDistance), hover});
        }
    }
    return out;
}

std::string EnvelopeTable::text() const {
    std::string out;
    for (const auto& f : rows())
        out += fmt::format("{:<11} {:>8} {:>7} {:>11} {:>14} {:>13}\n", f[0], f[1], f[2], f[3], f[4], f[5]);
    return out;
}

// Paints into an RGB buffer in memory, first the row backgrounds and then the text over them,
// encodes it as PNG and writes the file last. The error pointer may be null.
bool EnvelopeTable::writePng(const std::string& path, std::string* error) const {
    engine::FontLibrary fonts;
    std::string why;
    if (!fonts.load(engine::FontLibrary::defaultFolder(), why)) {
        if (error != nullptr)
            *error = "no font to draw the table: " + why;
        return false;
    }
    constexpr float kPixels = 18.0f;
    constexpr int kLineHeight = 26;
    constexpr int kMargin = 12;
    const std::vector<std::array<std::string, 6>> text = rows();
    // Each field starts at a fixed position: the face is proportional.
    const int columns[] = {0, 130, 230, 310, 430, 570};
    const int width = 720;
    // The default grid has 15 cells and a header, so the picture is 2 * 12 + 16 * 26 = 440 pixels
    // high.
    const int height = kMargin * 2 + kLineHeight * static_cast<int>(text.size());
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3,
                                  255);
    auto fillRow = [&](int row, std::array<std::uint8_t, 3> colour) {
        const int y0 = kMargin + row * kLineHeight;
        for (int y = y0; y < y0 + kLineHeight && y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::copy(colour.begin(), colour.end(),
                          rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3);
    };
    // Lays out one field on a single line and copies its glyphs from the font atlas, pixel by
    // pixel. x0 is counted from the left margin.
    auto draw = [&](const std::string& s, int x0, int row) {
        std::vector<engine::TextRun> runs{{s, engine::Color::black(), row == 0, false, 0.0f}};
        engine::TextLayoutRequest request;
        request.runs = &runs;
        request.fontSize = kPixels;
        request.rect = {0.0f, 0.0f, 1000.0f, static_cast<float>(kLineHeight)};
        request.alignment = engine::TextAnchor::MiddleLeft;
        request.wrap = false;
        const engine::TextLayout layout = fonts.layout(request);
        for (const engine::GlyphQuad& q : layout.quads) {
            const engine::FontAtlas& atlas = fonts.atlasAt(q.atlas);
            const int w = static_cast<int>(std::lround(q.x1 - q.x0));
            const int h = static_cast<int>(std::lround(q.y1 - q.y0));
            // The layout's y runs up from the rectangle's bottom; the picture's rows run down.
            const int left = x0 + kMargin + static_cast<int>(std::lround(q.x0));
            // A glyph whose top is 20 above the row's bottom starts 26 - 20 = 6 pixels below the
            // row's top.
            const int top = kMargin + row * kLineHeight + (kLineHeight - static_cast<int>(std::lround(q.y1)));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Samples the atlas at the centre of each pixel: for a glyph 10 pixels wide, x
                    // = 0 reads 5% of the way across. The half also keeps the last pixel inside
                    // the glyph's own area.
                    const int ax = static_cast<int>((q.u0 + (q.u1 - q.u0) * (x + 0.5f) / w) * atlas.width);
                    const int ay = static_cast<int>((q.v0 + (q.v1 - q.v0) * (y + 0.5f) / h) * atlas.height);
                    const int px = left + x, py = top + y;
                    // Glyphs reaching past the picture are clipped, so a field that is too long
                    // loses its end and never writes outside the buffer.
                    if (ax < 0 || ay < 0 || ax >= atlas.width || ay >= atlas.height || px < 0 || py < 0 ||
                        px >= width || py >= height)
                        continue;
                    const float cover =
                        atlas.pixels[static_cast<std::size_t>(ay) * static_cast<std::size_t>(atlas.width) +
                                     static_cast<std::size_t>(ax)] /
                        255.0f;
                    std::uint8_t* p =
                        &rgb[(static_cast<std::size_t>(py) * width + static_cast<std::size_t>(px)) * 3];
                    // The text is black, so blending is only a darkening of what is there: a glyph
                    // covering half of a pixel of value 200 leaves 100.
                    for (int ch = 0; ch < 3; ++ch)
                        p[ch] = static_cast<std::uint8_t>(std::lround(p[ch] * (1.0f - cover)));
                }
        }
    };
    fillRow(0, {200, 200, 205});
    // Row 0 is the header. The loops must run in the order of rows(), or the colours would land on
    // other cells' lines.
    int row = 1;
    for (std::size_t r = 0; r < m_grid.routes.size(); ++r)
        for (std::size_t s = 0; s < m_grid.steps.size(); ++s, ++row) {
            const Cell& c = cell(static_cast<int>(r), static_cast<int>(s));
            fillRow(row, c.lost == 0          ? std::array<std::uint8_t, 3>{200, 235, 200}
                         : c.lost < c.flights ? std::array<std::uint8_t, 3>{250, 220, 150}
                                              : std::array<std::uint8_t, 3>{240, 160, 160});
        }
    for (std::size_t k = 0; k < text.size(); ++k)
        for (std::size_t f = 0; f < text[k].size(); ++f)
            draw(text[k][f], columns[f], static_cast<int>(k));

    std::vector<std::uint8_t> png;
    // stb hands over the encoded bytes through this callback, perhaps in several pieces, so each
    // is appended.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<const std::uint8_t*>(data),
                    static_cast<const std::uint8_t*>(data) + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) == 0) {
        if (error != nullptr)
            *error = "cannot encode the table's picture";
        return false;
    }
    // The file is touched only once the whole picture has been encoded, so an earlier failure
    // leaves an existing one as it was.
    return engine::writeFileAtomically(path, std::span<const std::uint8_t>(png), error);
}
