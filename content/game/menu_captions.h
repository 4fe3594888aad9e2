#pragma once
// The menu's fixed captions in the chosen language: each caption's text, by its place under the
// menu's canvas, shows a word of the game's table.
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace content {

struct MenuCaptionWord {
    std::string_view path; ///< under "Canvas"
    std::string_view word; ///< the word's name in the table
};

/// The captions the menu builds with fixed English texts.
const std::vector<MenuCaptionWord>& menuCaptionWords();

/// Puts the word of each caption on its text (the menu's canvas `canvas`, built); a caption
/// that is not there is said in the log.
void localiseMenuCaptions(engine::Object& canvas);

} // namespace content
