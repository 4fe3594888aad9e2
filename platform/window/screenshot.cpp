/*
 * Turns the renderer's last frame into an upright RGB picture and writes it out as PNG. A frame
 * goes from the source into the scratch buffer, which is kept between captures, and is copied from
 * there into the image with rows flipped and alpha dropped. The PNG writer works on a finished
 * image alone and needs no frame source.
 */
#include "platform/window/screenshot.h"

#include <cstring>

#include <stb/stb_image_write.h>

#include "platform/core/world.h"

namespace engine {

std::uint32_t ScreenImage::pixel(int x, int y) const {
    // Packs the colour as 0xRRGGBB. In an image 4 wide, x = 1, y = 2 starts at byte (2 * 4 + 1) *
    // 3 = 27.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (static_cast<std::uint32_t>(rgb[at]) << 16) | (static_cast<std::uint32_t>(rgb[at + 1]) << 8) |
           rgb[at + 2];
}

std::optional<ScreenImage> Screenshot::capture() {
    if (m_source == nullptr) {
        world().log().error("Screenshot: no frame to capture (running without a window)");
        return std::nullopt;
    }
    ScreenImage image;
    // The size check guards the copy below, which reads w * h * 4 bytes unchecked.
    if (!m_source->readFrame(image.width, image.height, m_scratch) || image.width <= 0 || image.height <= 0 ||
        m_scratch.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        world().log().error("Screenshot: no frame drawn yet");
        return std::nullopt;
    }
    // GL hands rows from the bottom; pictures are stored from the top.
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    image.rgb.resize(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* src = m_scratch.data() + (h - 1 - y) * w * 4;
        std::uint8_t* dst = image.rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    return image;
}

bool Screenshot::writePng(const std::string& path) {
    const std::optional<ScreenImage> image = capture();
    if (!image) {
        // capture() has already logged the cause; this line adds the file's name.
        world().log().error("Screenshot: \"" + path + "\" not written");
        return false;
    }
    if (!writePngFile(path, *image)) {
        world().log().error("Screenshot: cannot write \"" + path + "\"");
        return false;
    }
    world().log().info("Screenshot written to \"" + path + "\"");
    return true;
}

bool writePngFile(const std::string& path, const ScreenImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return false;
    // The last argument is the stride: rows are packed without padding.
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

} // namespace engine
