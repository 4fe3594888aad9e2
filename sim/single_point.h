#pragma once
// One movable route point: a person steers it with the keyboard (arrows move it relative to
// its view direction, W and S up and down, A and D turn the view) and programs move it
// through setReferencePoint and moveSinglePoint. Idle, it drifts back to its home (the drone).
#include "platform/core/ref.h"
#include "sim/waypoint.h"

class singlePoint : public Waypoint {
public:
    void awake() override;
    void start() override;
    void update() override;

    bool isCircuit() override { return false; }
    /// referencePoint, whatever the distance.
    engine::Vec3 GetRoutePosition(float progressDistance) override;
    /// (referencePoint, zero direction).
    RoutePoint GetRoutePoint(float v) override;
    float getNearestPointTo(engine::Vec3 /*position*/) override { return 0.0f; }
    /// Always empty.
    std::vector<engine::Vec3> pointsBetween(engine::Vec3 a, engine::Vec3 b, int n) override;
    void pointsBetween(engine::Vec3 a, engine::Vec3 b, int n, std::vector<engine::Vec3>& out) override;

    /// Puts the point at `pt` at once and makes it the route position.
    void setReferencePoint(engine::Vec3 pt);
    /// Moves by v * pointMovingStep * frame time.
    void moveSinglePoint(engine::Vec3 v);
    /// Turns the view by rotationVelocity * frame time in the direction of sign(verse).
    void rotate(int verse);
    void setHome(engine::Ref<engine::Object> t) { home = t; }
    /// Places viewPoint `distance` away along the view direction, turns the point to face it,
    /// and returns that position.
    engine::Vec3 getLookingAtPoint();

    /// Radians per second.
    float rotationVelocity = 0.8f;
    /// From the point to its look point, world units.
    float distance = 8.0f;
    /// View direction in the ground plane, radians (x = cos, z = sin).
    float angle = 0.0f;
    /// The marker placed at the look point (optional).
    engine::Ref<engine::Object> viewPoint;
    bool moveBackToHomeDuringIdle = true;
    /// Whether the point reacts at all in its per-frame update (keys and homing).
    bool acceptCommands = false;
    /// Units per second per unit of the move vector.
    float pointMovingStep = 5.0f;
    engine::Vec3 referencePoint{0.0f};
    /// Where the point drifts when idle.
    engine::Ref<engine::Object> home;
};
