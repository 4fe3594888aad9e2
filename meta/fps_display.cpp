/*
 * Smooths the frame time in update and draws it, with the frame rate, through a drawer registered
 * in start; without the option, awake switches the object off.
 */
#include "meta/fps_display.h"

#include <cmath>
#include <cstdio>

#include "platform/core/world.h"
#include "platform/ui/immediate_gui.h"

void FPSDisplay::awake() {
    if (!enabledByOption)
        object().setActive(false);
}

void FPSDisplay::start() {
    // Also ends a pause that was in force.
    world().time().setTimeScale(1.0f);
    world().service<engine::ImmediateGui>().addDrawer(*this, [this](engine::ImmediateGui& gui) {
        const int w = gui.screenWidth();
        const int h = gui.screenHeight();
        gui.label({0, 0, w, h * 2 / 100}, FormatFrameTime(deltaTime),
                  {.fontSize = h * 10 / 100,
                   .color = {1.0f, 0.0f, 0.5f, 1.0f},
                   .alignment = engine::TextAnchor::UpperLeft});
    });
}

void FPSDisplay::update() {
    // Moves a tenth of the way to the latest frame time: from 0, steady frames of 0.02 s give
    // 0.002, then 0.0038. Unscaled time keeps the reading independent of the time scale.
    deltaTime += (time().unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string FPSDisplay::FormatFrameTime(float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    // 0.02 gives "20.0 ms (50 fps)"; a zero frame time becomes infinity instead of a division by
    // zero.
    const double fps = seconds > 0.0f ? 1.0 / static_cast<double>(seconds) : INFINITY;
    char buffer[64];
    if (std::isfinite(fps))
        std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", ms, fps);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f ms (Infinity fps)", ms);
    return buffer;
}
