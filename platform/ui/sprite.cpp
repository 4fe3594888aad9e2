/*
 * Builds sprites from a bare size, RGBA pixels, a render texture or an image file, and keeps them
 * in a table by name. Arguments are checked before the table is touched, so a refused sprite logs
 * an error, returns null and leaves an existing entry of that name in place. An accepted one
 * replaces that entry, while callers holding the earlier sprite keep it alive through their shared
 * pointer.
 */
#include "platform/ui/sprite.h"

#include <cmath>

#include <stb_image.h>

#include "platform/core/world.h"

namespace engine {

// Registers a name and a size only; no pixels, path or texture are filled in.
std::shared_ptr<const Sprite> Sprites::add(std::string name, int width, int height) {
    if (name.empty() || width < 1 || height < 1) {
        world().log().error("Sprite \"" + name + "\" of " + std::to_string(width) + " x " +
                            std::to_string(height) +
                            " pixels refused: it needs a name and a size of at least 1 x 1");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = width;
    s->height = height;
    // The name is moved into the key last, after the sprite has taken its copy.
    m_sprites[std::move(name)] = s;
    return s;
}

std::shared_ptr<const Sprite> Sprites::addPixels(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba) {
    // The explicit border selects the longer overload; without it the call would name this same
    // function again.
    return addPixels(std::move(name), width, height, std::move(rgba), SpriteBorder{});
}

std::shared_ptr<const Sprite> Sprites::addPixels(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba, SpriteBorder border,
                                                 float pixelsPerUnit) {
    // NaN and infinity are refused along with zero and negative scales.
    if (!(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f)) {
        world().log().error("Sprite \"" + name + "\" refused: " + formatFloat(pixelsPerUnit) +
                            " pixels a unit is not above 0");
        return nullptr;
    }
    // Opposite borders may meet but not overlap: on a width of 16, 8 and 8 pass while 8 and 9 are
    // refused.
    if (border.left < 0 || border.right < 0 || border.bottom < 0 || border.top < 0 ||
        border.left + border.right > width || border.bottom + border.top > height) {
        world().log().error("Sprite \"" + name + "\" refused: a border of " + std::to_string(border.left) +
                            ", " + std::to_string(border.bottom) + ", " + std::to_string(border.right) +
                            ", " + std::to_string(border.top) +
                            " pixels (left, bottom, right, top) does not fit " + std::to_string(width) +
                            " x " + std::to_string(height));
        return nullptr;
    }
    // The byte count must match exactly: 2 x 3 pixels need 24. The sides are tested first because
    // a negative one would turn huge as size_t, and widening before multiplying keeps large sizes
    // from overflowing int.
    if (name.empty() || width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        world().log().error("Sprite \"" + name + "\" refused: " + std::to_string(rgba.size()) +
                            " bytes are not the RGBA pixels of " + std::to_string(width) + " x " +
                            std::to_string(height));
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = width;
    s->height = height;
    // Takes over the caller's buffer without copying, so rgba can no longer be measured after
    // this.
    s->pixels = std::move(rgba);
    s->border = border;
    s->pixelsPerUnit = pixelsPerUnit;
    m_sprites[std::move(name)] = s;
    return s;
}

std::shared_ptr<const Sprite> Sprites::addRenderTexture(std::string name,
                                                        std::shared_ptr<const RenderTexture> texture) {
    if (name.empty() || texture == nullptr || texture->width < 1 || texture->height < 1) {
        world().log().error("Sprite \"" + name +
                            "\" refused: it needs a name and a render texture of at least 1 x 1");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // The size is read before the texture pointer is moved away below, which leaves it null. It is
    // a copy taken now, and the sprite shares ownership of the texture.
    s->width = texture->width;
    s->height = texture->height;
    s->renderTexture = std::move(texture);
    m_sprites[std::move(name)] = s;
    return s;
}

std::shared_ptr<const Sprite> Sprites::loadFile(std::string name, const std::string& path) {
    if (name.empty()) {
        world().log().error("Sprite from \"" + path + "\" refused: it needs a name");
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and plays no part in the size below.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        // The reason can be null, and building a string from a null pointer is undefined, hence
        // the fallback text.
        const char* reason = stbi_failure_reason();
        world().log().error("Sprite \"" + name + "\": cannot read \"" + path + "\" (" +
                            (reason != nullptr ? reason : "unknown error") + ")");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = width;
    s->height = height;
    s->path = path;
    // Copied into the sprite's own storage, because the decoded buffer belongs to stb_image and
    // must go back through stbi_image_free.
    s->pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    m_sprites[std::move(name)] = s;
    return s;
}

std::shared_ptr<const Sprite> Sprites::find(std::string_view name) const {
    const auto it = m_sprites.find(name);
    if (it == m_sprites.end()) {
        // A miss is logged as an error; has() answers the same question silently, for names that
        // may be absent.
        world().log().error("No sprite \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second;
}

bool Sprites::has(std::string_view name) const {
    return m_sprites.find(name) != m_sprites.end();
}

} // namespace engine
