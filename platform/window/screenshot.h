#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace engine {

/// A captured frame: RGB, 3 bytes a pixel, rows from the top (upright, as a PNG stores it).
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    /// The pixel at column x, row y counted from the TOP; precondition: inside the image.
    std::uint32_t pixel(int x, int y) const;
};

/// What a screenshot reads its pixels from: the window's renderer, or a test's fake.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    /// The last frame drawn, as RGBA rows from the BOTTOM (the way GL reads them back); false
    /// when no frame has been drawn yet.
    virtual bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgbaBottomUp) = 0;
};

/// Screen capture for the game (the share popup's picture) and for tests and documentation:
/// reach it with world.service<Screenshot>(). Without a window there is no frame to capture,
/// and capture() says so in the log.
class Screenshot : public Service {
public:
    using Service::Service;

    /// The last frame drawn, upright RGB; empty (error in the log) without a window or before
    /// the first frame.
    std::optional<ScreenImage> capture();
    /// Captures and writes a PNG file. False, with an error in the log naming the file, when
    /// there is no frame or the file cannot be written.
    bool writePng(const std::string& path);

    /// Set by the renderer (null when it goes).
    void setSource(FrameSource* source) { m_source = source; }
    bool hasSource() const { return m_source != nullptr; }

private:
    FrameSource* m_source = nullptr;
    std::vector<std::uint8_t> m_scratch;
};

/// Writes upright RGB as a PNG file; false when it cannot be written.
bool writePngFile(const std::string& path, const ScreenImage& image);

} // namespace engine
