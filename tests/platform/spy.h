#pragma once
// A component that records each lifecycle call as "<name>.<hook>" into a shared list.
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/world.h"

namespace enginetest {

using Calls = std::vector<std::string>;

class Spy : public engine::Component {
public:
    Spy(Calls& calls, std::string label) : m_calls(&calls), m_label(std::move(label)) {}
    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void update() override {
        record("update");
        if (onUpdate)
            onUpdate(*this);
    }
    void lateUpdate() override { record("lateUpdate"); }
    void fixedUpdate() override { record("fixedUpdate"); }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }

    std::function<void(Spy&)> onUpdate;

private:
    void record(const char* hook) { m_calls->push_back(m_label + "." + hook); }
    Calls* m_calls;
    std::string m_label;
};

inline engine::WorldSettings quietSettings() {
    engine::WorldSettings s;
    // A folder of its own under /tmp, so that whatever a test writes stays out of the way.
    s.folders = engine::AppFolders::under("/tmp/farm-test-" + std::to_string(::getpid()));
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

/// The calls that mention `hook`, in order.
inline Calls only(const Calls& calls, const std::string& hook) {
    Calls out;
    for (const auto& c : calls)
        if (c.size() >= hook.size() && c.compare(c.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(c);
    return out;
}

} // namespace enginetest
