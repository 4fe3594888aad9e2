#pragma once
// Driving the spawned player towards an object with a player's own inputs (the kits' input
// setters: the farmer's move, a vehicle's pedals and steering, the drone's sticks), along the
// navigation mesh's route, for scripted runs and tests. Nothing is teleported: where the
// player cannot go, it sticks, and the steering says where.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Object;
class World;
} // namespace engine
enum class PlayerKind;

class PlayerSteering {
public:
    enum class Status { Steering, Arrived, Stuck, Lost };

    /// Takes the player's controls over from its player input until the steering ends.
    PlayerSteering(engine::World& world, engine::Object& player, engine::Object& target);
    /// Gives the controls back to the player, at rest.
    ~PlayerSteering();
    PlayerSteering(const PlayerSteering&) = delete;
    PlayerSteering& operator=(const PlayerSteering&) = delete;

    /// Sets the inputs for the coming frame; call once before every frame. Arrived once the
    /// player is at the target (within its trigger volume, or close to its position); Stuck
    /// when it has made no headway for a while; Lost when the player or the target is gone.
    Status step();

    /// Where the player is and what it was heading for, for a failure report.
    std::string report() const;
    /// Distance left to the target along the route, world units.
    float remaining() const { return m_remaining; }

private:
    void plan();
    void widenTurns();
    bool arrived() const;
    engine::Vec3 nextCorner();
    void steerFarmer(engine::Vec3 to);
    void steerVehicle(engine::Vec3 to, bool last);
    void steerDrone(engine::Vec3 to, bool last);
    void release();

    engine::World* m_world;
    engine::Ref<engine::Object> m_player;
    engine::Ref<engine::Object> m_target;
    PlayerKind m_kind;
    bool m_hadPlayerInput = true;
    std::vector<engine::Vec3> m_route;
    std::size_t m_corner = 0;
    bool m_routed = false;
    double m_nextPlan = 0.0;
    float m_remaining = 0.0f;
    float m_best = 0.0f;
    double m_bestTime = 0.0;
    double m_recoverUntil = 0.0;
    float m_recoverDirection = -1.0f;
    double m_stalledSince = -1.0;
    bool m_backingRound = false;
};
