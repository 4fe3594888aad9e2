#pragma once
// Captions of the menus that follow the language: a text or a button's caption shows a word of
// the game's table (by id or by name) and changes with the language.
#include <string_view>

#include "meta/word_ids.h"

namespace engine {
class Button;
class Object;
class Text;
} // namespace engine

namespace content {

engine::Text& showWord(engine::Text& text, WordIDs word);
engine::Text& showWord(engine::Text& text, std::string_view wordName);
/// The caption ("Label") of a menu button, or the title ("Title") of a popup window, `holder`.
void showWordOn(engine::Object& holder, std::string_view child, WordIDs word);
void showWordOn(engine::Object& holder, std::string_view child, std::string_view wordName);

} // namespace content
