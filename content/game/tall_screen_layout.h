#pragma once
// Menu screens that fill a tall canvas: a 4:3 tablet shows 240 canvas units more height than a
// 16:9 phone, which a layout made for the phone leaves as empty sky above and below.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class RectTransform;
}

namespace content {

/// On a screen of the Menu (an object stretched over the canvas below the top bar): moves and
/// grows the elements it is given from their places at the screen height of a 16:9 canvas
/// (kWideHeight) to their places at that of a 4:3 one (kTallHeight), in proportion in between
/// and no further either way. Sizes and positions are the elements' sizeDelta and
/// anchoredPosition (centred elements).
class TallScreenLayout : public engine::Component {
public:
    /// The screen's height, canvas units, on a 16:9 and on a 4:3 canvas (the top bar left out).
    static constexpr float kWideHeight = 640.0f;
    static constexpr float kTallHeight = 880.0f;

    /// `rect` keeps its present place and size on a 16:9 canvas and takes `tallPosition` and
    /// `tallSize` on a 4:3 one.
    void add(engine::RectTransform& rect, engine::Vec2 tallPosition, engine::Vec2 tallSize);
    /// As add, the size kept.
    void add(engine::RectTransform& rect, engine::Vec2 tallPosition);
    /// Only the size follows the canvas; the position stays another's to set (a layout
    /// group's, a scroll view's).
    void addSize(engine::RectTransform& rect, engine::Vec2 tallSize);

    /// 0 on a screen kWideHeight tall or less, 1 at kTallHeight or more.
    float tallness() const;

    void onEnable() override;
    void lateUpdate() override;

private:
    struct Place {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 position;
        engine::Vec2 size;
        engine::Vec2 tallPosition;
        engine::Vec2 tallSize;
        bool moves = true;
    };
    void apply();
    std::vector<Place> m_places;
    float m_applied = -1.0f;
};

} // namespace content
