#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

/// A pending asynchronous scene load. Progress climbs from 0 over a few frames, holds at 0.9
/// while activation is not allowed, and becomes 1 with isDone() on the frame the new scene
/// replaces the old one.
class SceneLoad {
public:
    const std::string& sceneName() const { return m_name; }
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    /// The scene is not registered: the load never completes (the error is in the log).
    bool failed() const { return m_failed; }
    bool allowSceneActivation = true;

private:
    friend class Scenes;
    std::string m_name;
    float m_progress = 0.0f;
    int m_framesLoaded = 0;
    bool m_done = false;
    bool m_failed = false;
};

/// The named scenes a game can load, each built by a function from authored content.
class Scenes {
public:
    using Builder = std::function<void(World&)>;

    explicit Scenes(World& world) : m_world(&world) {}

    void registerScene(const std::string& name, Builder builder);
    bool has(const std::string& name) const { return m_builders.count(name) != 0; }
    const std::string& activeSceneName() const { return m_active; }

    /// Replaces the current scene now: every object not kept across scenes is removed (with
    /// onDisable/onDestroy), then the named scene is built. False (error in the log) for an
    /// unknown name, leaving the current scene as it is.
    bool loadNow(const std::string& name);
    /// Starts loading in the background; the returned load reports its progress. Loads
    /// asked for while one is pending run after it, in order.
    std::shared_ptr<SceneLoad> loadAsync(const std::string& name);
    bool loading() const { return !m_queue.empty(); }

    /// Frames a load spends before it is ready to activate (progress reaches 0.9 on the last).
    int loadFrames = 3;

private:
    friend class World;
    void advance();

    World* m_world;
    std::map<std::string, Builder> m_builders;
    std::string m_active;
    std::vector<std::shared_ptr<SceneLoad>> m_queue;
};

} // namespace engine
