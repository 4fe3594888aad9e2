/*
 * Holds a text's settings and turns them into styled runs only on demand. Setters that change the
 * string, markup mode or base style mark the cache dirty, and the next runs() call rebuilds it.
 * Refused sizes and distances are logged with the object's path and leave the old values standing.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace engine {

void Text::setText(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_runsDirty = true;
}

void Text::setFontSize(int size) {
    if (size < 1) {
        world().log().error("Font size " + std::to_string(size) + " refused for the text on \"" +
                            object().path() + "\"; kept " + std::to_string(m_fontSize));
        return;
    }
    m_fontSize = size;
    // Keeps the smallest size from exceeding the size: with 20 and 12, setting 10 lowers both to
    // 10, and a later 20 does not bring the 12 back.
    m_minFontSize = std::min(m_minFontSize, size);
}

void Text::setMinFontSize(int size) {
    if (size < 0 || size > m_fontSize) {
        world().log().error("Smallest font size " + std::to_string(size) + " refused for the text on \"" +
                            object().path() + "\" (its size is " + std::to_string(m_fontSize) + ")");
        return;
    }
    m_minFontSize = size;
}

void Text::setRichText(bool rich) {
    m_richText = rich;
    m_runsDirty = true;
}

void Text::setBold(bool bold) {
    m_bold = bold;
    m_runsDirty = true;
}

void Text::setItalic(bool italic) {
    m_italic = italic;
    m_runsDirty = true;
}

void Text::setEffect(TextEffect effect, Color color, float distance) {
    // With None the distance goes unchecked and is stored as given.
    if (effect != TextEffect::None && !(std::isfinite(distance) && distance > 0.0f)) {
        world().log().error("Text effect distance " + formatFloat(distance) + " refused for the text on \"" +
                            object().path() + "\"");
        return;
    }
    m_effect = effect;
    m_effectColor = color;
    m_effectDistance = distance;
}

const std::vector<TextRun>& Text::runs() const {
    // The colour has no setter here to mark the cache dirty, so a change is caught by comparison
    // with the colour last built in.
    if (m_runsDirty || m_runsColor != color()) {
        if (m_richText) {
            m_runs = parseRichText(m_text, color());
        } else {
            m_runs.clear();
            if (!m_text.empty())
                m_runs.push_back(TextRun{.text = m_text, .color = color()});
        }
        for (TextRun& r : m_runs) {
            // Markup can add bold or italic but cannot remove the text's own.
            r.bold = r.bold || m_bold;
            r.italic = r.italic || m_italic;
        }
        m_runsColor = color();
        m_runsDirty = false;
    }
    return m_runs;
}

std::string Text::plainText() const {
    return m_richText ? richTextPlain(m_text) : m_text;
}

} // namespace engine
