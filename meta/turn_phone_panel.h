#pragma once
// The game is played in landscape. While the screen is taller than it is wide, a panel over
// everything asks the player to turn the phone, the game's time stands still and the pointer
// reaches nothing beneath; turned back, the panel goes and the time scale is what it was.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Object;
class World;
} // namespace engine

class TurnPhonePanel : public engine::Component {
public:
    /// The picture shown above the message (a sprite name; none when empty or missing).
    std::string iconSprite;
    std::string message = "Turn your phone";

    /// The panel of `world` is up (nothing else should react to keys then).
    static bool Showing(const engine::World& world);

    void awake() override;
    void update() override;
    void onDestroy() override;

    bool showing() const { return m_showing; }

private:
    void check();
    void show();
    void hide();

    engine::Ref<engine::Object> m_canvas;
    bool m_showing = false;
    float m_timeScaleBefore = 1.0f;
};

/// Puts a TurnPhonePanel on an object of its own that stays across scenes, unless the world
/// has one already.
TurnPhonePanel& createTurnPhonePanel(engine::World& world, std::string iconSprite);
