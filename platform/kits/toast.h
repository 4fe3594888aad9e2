#pragma once
// A toast: a short message in a rounded plate near the bottom of the screen, over everything,
// that fades away by itself after a few seconds (of real time, so it shows on screens where
// the game's time stands still). Tells the player why something they asked for did not
// happen (not enough cash, a link that cannot open).
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class Text;

class Toast : public Component {
public:
    /// Seconds the message stays, the fade at its end included.
    static constexpr float kSeconds = 2.6f;
    static constexpr float kFadeSeconds = 0.4f;

    void update() override;

    /// Shows `text` from now on (a new message replaces the one showing).
    void restart(std::string text);
    const std::string& text() const { return m_text; }

private:
    friend Toast& showToast(World& world, std::string text);
    void build();

    std::string m_text;
    float m_age = 0.0f;
    Ref<Object> m_plate;
    Ref<Text> m_label;
};

/// Shows a toast (and puts its text in the log, "Toast: ..."). Returns the toast, which
/// removes itself when it is done.
Toast& showToast(World& world, std::string text);

} // namespace engine
