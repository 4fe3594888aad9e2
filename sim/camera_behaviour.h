#pragma once
// An orbit camera around a followed object, steered with the keypad keys (or the digits).
#include "platform/core/input.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

class cameraBehaviour : public engine::Component {
public:
    void update() override;

    /// The object orbited.
    engine::Ref<engine::Object> followThis;
    /// World units; may pass through zero.
    float radius = 10.0f;
    /// Radians, in the ground plane (x = cos, z = sin).
    float angle = 0.0f;
    float runningSpeed = 5.0f;
    /// Radians per second.
    float turningSpeed = 5.0f;
    /// World units per second.
    float zoomSpeed = 5.0f;
    float yOffset = 5.0f;
    engine::Vec3 velocity{0.0f};
    engine::Key UP = engine::Key::Keypad8;
    engine::Key DW = engine::Key::Keypad2;
    engine::Key RI = engine::Key::Keypad6;
    engine::Key LE = engine::Key::Keypad4;
    /// The same moves from the row of digits, for keyboards without a keypad.
    engine::Key UPalt = engine::Key::Alpha8;
    engine::Key DWalt = engine::Key::Alpha2;
    engine::Key RIalt = engine::Key::Alpha6;
    engine::Key LEalt = engine::Key::Alpha4;
};
