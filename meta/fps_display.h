#pragma once
#include <string>

#include "platform/core/component.h"

/// The frame-time overlay: the smoothed frame time and frame rate in the screen's top-left
/// corner, drawn through the immediate-mode interface. Content places it in the menu and the
/// level scenes; it shows only when the game was started with --fps.
class FPSDisplay : public engine::Component {
public:
    /// Set by `farm --fps`.
    static inline bool enabledByOption = false;

    /// Seconds, smoothed.
    float deltaTime = 0.0f;

    void awake() override;
    void start() override;
    void update() override;

    /// "{0:0.0} ms ({1:0.} fps)" for a frame time in seconds.
    static std::string FormatFrameTime(float seconds);
};
