// The pictures of the driving schemes and their layouts: each control drawn where a level puts
// it, in its own colour, so that the picture tells the player what the choice means.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/game/menu_pictures.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"
#include "tests/platform/spy.h"

using engine::DrivingScheme;
using engine::Vec2;

namespace {

// Channels are ints so that failure messages print them as numbers, where bytes would come out as
// characters.
struct Pixel {
    int r, g, b, a;
};

// Fractions are cut off, so (2.7, 5.2) reads pixel (2, 5). Nothing checks the bounds: the point
// must lie on the picture.
Pixel at(const engine::Sprite& s, Vec2 p) {
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    const auto i = static_cast<std::size_t>((y * s.width + x) * 4);
    return {s.pixels[i], s.pixels[i + 1], s.pixels[i + 2], s.pixels[i + 3]};
}

// Where a point of the 1280 x 720 control set lands on the picture: its screen fills the
// picture but for a bezel 10.5 pixels wide, y down.
Vec2 onPicture(const engine::Sprite& s, Vec2 canvasPoint) {
    // The 21 is the bezel on both sides. A picture 661 wide has a screen of 640, so k is 0.5 and
    // the point (100, 620) lands at (60.5, 60.5).
    const float screenWidth = static_cast<float>(s.width) - 21.0f;
    const float k = screenWidth / 1280.0f;
    return {10.5f + canvasPoint.x * k, 10.5f + (720.0f - canvasPoint.y) * k};
}

} // namespace

TEST(ControlLayoutPictures, EachControlIsDrawnWhereItsLayoutPutsIt) {
    engine::World world(enginetest::quietSettings());
    // One row for each control looked for: where to sample it and what colour to expect there. A
    // share of 0.5 would be the control's edge.
    struct Look {
        const char* control;
        Vec2 probe; // where to look, as a share of the control's size from its centre
        bool (*is)(Pixel);
        const char* colour;
    };
    // The tests accept ranges of colour, not exact values, so a small change of shade passes. The
    // wheel is sampled at 0.44, out near its rim, and the square probes at 0.35 both ways, towards
    // a corner.
    const Look looks[] = {
        {"Left", {0.35f, 0.35f}, [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 130; }, "yellow"},
        {"Right", {0.35f, 0.35f}, [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 130; }, "yellow"},
        {"Throttle", {0.0f, 0.1f}, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }, "green"},
        {"Brake", {0.0f, 0.1f}, [](Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }, "red"},
        {"Handbrake", {0.35f, 0.35f}, [](Pixel p) { return p.b > p.r && p.r < 120; }, "slate"},
        {"SteeringWheel",
         {0.44f, 0.0f},
         [](Pixel p) { return p.r < 120 && std::abs(p.r - p.b) < 20; },
         "grey"},
    };
    // Kept across all the schemes, so a layout must differ from those of other schemes too, not
    // just its own.
    std::vector<std::vector<std::uint8_t>> seen;
    for (DrivingScheme scheme : {DrivingScheme::Buttons, DrivingScheme::SteeringWheel, DrivingScheme::Tilt})
        for (int layout = 0; layout < engine::VehicleButtons::layoutCount(scheme); ++layout) {
            SCOPED_TRACE("scheme " + std::to_string(static_cast<int>(scheme)) + " layout " +
                         std::to_string(layout));
            const auto sprite = content::controlLayoutSprite(world, scheme, layout);
            ASSERT_NE(sprite, nullptr);
            // Fatal, because the sampling below indexes the pixels without checking bounds.
            ASSERT_EQ(sprite->pixels.size(), static_cast<std::size_t>(sprite->width * sprite->height * 4));
            // Without the bezel the screen should be 16:9, as 640 by 360 is in a picture of 661 by
            // 381. The tolerance leaves room for sizes rounded to whole pixels.
            EXPECT_NEAR((static_cast<float>(sprite->width) - 21.0f) /
                            (static_cast<float>(sprite->height) - 21.0f),
                        16.0f / 9.0f, 0.02f)
                << "a 16:9 screen in a bezel";
            // Only controls that are both in this layout and in the table are checked; others are
            // passed over.
            for (const engine::VehicleControlPlace& p : engine::vehicleControlLayout(scheme, layout))
                for (const Look& look : looks) {
                    if (p.control != look.control)
                        continue;
                    // The anchor is a share of the screen and the offset is in its units: anchor
                    // (1, 0) with offset (-100, 100) gives (1180, 100).
                    const Vec2 centre = p.anchor * Vec2(1280.0f, 720.0f) + p.offset;
                    // A probe's y counts downwards while the control set's y counts up, hence the
                    // minus: (0.35, 0.35) on a control 200 across is 70 right of its centre and 70
                    // below.
                    const Vec2 probe =
                        onPicture(*sprite, centre + Vec2(look.probe.x, -look.probe.y) * p.size);
                    const Pixel px = at(*sprite, probe);
                    EXPECT_TRUE(look.is(px))
                        << look.control << " should be " << look.colour << " at (" << probe.x << ", "
                        << probe.y << "), is " << px.r << " " << px.g << " " << px.b;
                }
            for (const auto& other : seen)
                EXPECT_NE(other, sprite->pixels) << "two layouts drawn the same";
            seen.push_back(sprite->pixels);
            // Comparing the pointers shows that a second request returns the same sprite, not an
            // equal copy.
            EXPECT_EQ(content::controlLayoutSprite(world, scheme, layout), sprite) << "drawn once a world";
        }

    // The sub-panel's chosen and not-chosen pictures: a green frame, a grey one.
    const auto chosen =
        content::controlLayoutSprite(world, DrivingScheme::Tilt, 0, content::LayoutLook::Chosen);
    const auto other =
        content::controlLayoutSprite(world, DrivingScheme::Tilt, 0, content::LayoutLook::NotChosen);
    // Two pixels in from the left and halfway down is inside the 10.5 pixel bezel, so this reads
    // the frame and not the screen.
    const Vec2 edge{2.0f, static_cast<float>(chosen->height) * 0.5f};
    const Pixel green = at(*chosen, edge);
    const Pixel grey = at(*other, edge);
    EXPECT_TRUE(green.g > green.r + 40 && green.g > green.b + 40);
    EXPECT_TRUE(std::abs(grey.r - grey.g) < 10 && grey.r > 120);
    // Sprites can be looked up by name, so the two looks of one layout must not share one.
    EXPECT_NE(chosen->name, other->name);
}

TEST(HostessPicture, APortraitOnARoundedBadge) {
    engine::World world(enginetest::quietSettings());
    const auto hostess = content::hostessSprite(world);
    ASSERT_NE(hostess, nullptr);
    // Fatal, since the points sampled below are chosen for this width: (64, 64) is its middle
    // column.
    ASSERT_EQ(hostess->width, 128);
    EXPECT_EQ(at(*hostess, {1, 1}).a, 0) << "clear outside the badge's rounded corner";
    EXPECT_EQ(at(*hostess, {64, 64}).a, 255);
    // As with the layouts, asking again must give the very same sprite.
    EXPECT_EQ(content::hostessSprite(world), hostess);
}
