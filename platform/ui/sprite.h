#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/render_texture.h"
#include "platform/core/service.h"

namespace engine {

/// Pixels from each edge of a sprite.
struct SpriteBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

/// A picture for images: its size in pixels, and its pixels when content generates them or
/// the picture was read from a file (RGBA, 4 bytes a pixel, rows from the top).
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// The file it was read from, if any.
    std::string path;
    /// The edges kept unstretched when an image draws the sprite sliced, pixels from each
    /// side; all 0 for a sprite without borders (a sliced image then stretches it whole).
    SpriteBorder border;
    /// Sprite pixels to a canvas unit where the sprite is drawn at its own scale (a sliced
    /// image's edges, setNativeSize): 2 for a picture drawn at twice the detail.
    float pixelsPerUnit = 1.0f;
    /// A camera's picture shown live instead of pixels (width and height are its size).
    std::shared_ptr<const RenderTexture> renderTexture;
};

/// The world's pictures by name (reach it with world.service<Sprites>()). Adding under a name
/// in use replaces it for later lookups; images keep the sprite they hold.
class Sprites : public Service {
public:
    using Service::Service;

    /// A picture of that size without pixels (headless content). Null, with an error in the
    /// log, for an empty name or a size below 1 pixel.
    std::shared_ptr<const Sprite> add(std::string name, int width, int height);
    /// A picture from RGBA pixels; null, with an error in the log, unless there are exactly
    /// width x height x 4 bytes.
    std::shared_ptr<const Sprite> addPixels(std::string name, int width, int height,
                                            std::vector<std::uint8_t> rgba);
    /// As addPixels, with edges kept unstretched by sliced images. Null, with an error in the
    /// log, when the border is negative or the left and right (or bottom and top) edges do not
    /// fit in the picture together.
    std::shared_ptr<const Sprite> addPixels(std::string name, int width, int height,
                                            std::vector<std::uint8_t> rgba, SpriteBorder border,
                                            float pixelsPerUnit = 1.0f);
    /// A sprite that shows what a camera draws into `texture`. Null, with an error in the log,
    /// for an empty name, a null texture or one smaller than 1 x 1.
    std::shared_ptr<const Sprite> addRenderTexture(std::string name,
                                                   std::shared_ptr<const RenderTexture> texture);
    /// Reads a PNG (or JPEG, BMP, TGA) file. Null, with an error in the log naming the file
    /// and the reason, when it cannot be read.
    std::shared_ptr<const Sprite> loadFile(std::string name, const std::string& path);
    /// The sprite of that name; null, with an error in the log, when there is none.
    std::shared_ptr<const Sprite> find(std::string_view name) const;
    bool has(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> m_sprites;
};

} // namespace engine
