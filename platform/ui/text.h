#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/alignment.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace engine {

/// What is drawn behind a text so that it reads over a busy picture (the 3D view).
enum class TextEffect { None, Shadow, Outline };

/// A text in a rectangle. With rich text on (the default) its markup colours and styles parts
/// of it (see rich_text.h); the window measures, wraps and draws the runs.
class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void setText(std::string text);
    /// Canvas units, 1 or more (smaller values are refused with an error in the log).
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    /// When above 0 and below fontSize(): a text that would overflow its rectangle is drawn
    /// smaller, down to this size, until it fits (long words of some languages in a button).
    /// 0 (the default) keeps the size.
    int minFontSize() const { return m_minFontSize; }
    /// 0 to fontSize(); other values are refused with an error in the log.
    void setMinFontSize(int size);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool richText() const { return m_richText; }
    void setRichText(bool rich);
    bool bold() const { return m_bold; }
    void setBold(bool bold);
    bool italic() const { return m_italic; }
    void setItalic(bool italic);
    TextEffect effect() const { return m_effect; }
    Color effectColor() const { return m_effectColor; }
    /// Canvas units: the shadow's drop, or the outline's thickness.
    float effectDistance() const { return m_effectDistance; }
    /// A shadow below and to the right, or an outline all round, in `color` (times the text's
    /// own alpha); a distance that is not above 0 (or not finite) is refused.
    void setEffect(TextEffect effect, Color color = {0.0f, 0.0f, 0.0f, 0.6f}, float distance = 1.5f);

    /// The font's name as content knows it; empty for the default font.
    const std::string& font() const { return m_font; }
    void setFont(std::string font) { m_font = std::move(font); }

    /// The text as drawn: its runs, in the text's colour outside colour tags (markup shown as
    /// written when rich text is off).
    const std::vector<TextRun>& runs() const;
    /// The characters shown, markup left out.
    std::string plainText() const;

private:
    std::string m_text;
    int m_fontSize = 14;
    int m_minFontSize = 0;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    bool m_bold = false;
    bool m_italic = false;
    std::string m_font;
    TextEffect m_effect = TextEffect::None;
    Color m_effectColor{0.0f, 0.0f, 0.0f, 0.6f};
    float m_effectDistance = 1.5f;
    mutable std::vector<TextRun> m_runs;
    mutable Color m_runsColor;
    mutable bool m_runsDirty = true;
};

} // namespace engine
