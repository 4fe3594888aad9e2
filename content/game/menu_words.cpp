/*
 * Ties texts to words of the game's table by adding a LocalizedText component to the text's
 * object. The overloads for an id, a name or a named child all end in show().
 */
#include "content/game/menu_words.h"

#include <string>

#include "platform/core/world.h"
#include "platform/kits/localization.h"
#include "platform/ui/text.h"

namespace content {

namespace {

// Null when the child is missing or has no Text; showWordOn then does nothing.
engine::Text* textOf(engine::Object& holder, std::string_view child) {
    engine::Object* o = holder.findChild(child);
    return o != nullptr ? o->getComponent<engine::Text>() : nullptr;
}

engine::Text& show(engine::Text& text, int id, std::string_view name) {
    // Woken with its word set, also when the menu is already running.
    engine::World::BuildScope scope(text.world());
    // Only one key is meaningful: a word given by id has an empty name, and one given by name has
    // id -1.
    auto& shown = text.object().addComponent<engine::LocalizedText>();
    shown.wordId = id;
    shown.wordName = std::string(name);
    return text;
}

} // namespace

engine::Text& showWord(engine::Text& text, WordIDs word) {
    return show(text, static_cast<int>(word), {});
}

engine::Text& showWord(engine::Text& text, std::string_view wordName) {
    return show(text, -1, wordName);
}

void showWordOn(engine::Object& holder, std::string_view child, WordIDs word) {
    if (engine::Text* text = textOf(holder, child))
        showWord(*text, word);
}

void showWordOn(engine::Object& holder, std::string_view child, std::string_view wordName) {
    if (engine::Text* text = textOf(holder, child))
        showWord(*text, wordName);
}

} // namespace content
