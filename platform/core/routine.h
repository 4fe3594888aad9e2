#pragma once
// Routines: C++20 coroutines that a component runs over several frames.
//
//   engine::Routine Splash::loadAfterDelay() {
//       co_await engine::waitForSeconds(delay);
//       while (!load->isDone())
//           co_await engine::nextFrame();
//   }
//   ... startRoutine(loadAfterDelay());
//
// A routine belongs to the component that started it: it ends when that component is
// removed or its object becomes inactive, and can be stopped by id. Write routines as
// member functions (or free functions taking what they need by value); a lambda's captures
// die with the lambda object, before the routine has finished.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class World;

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

namespace detail {
enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsUnscaled,
    EndOfFrame,
    FixedStep,
    Until,
    Child
};
struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;              // Seconds / SecondsUnscaled: resume at this time
    std::int64_t frame = 0;          // frame in which the wait began
    std::function<bool()> condition; // Until
    std::uint64_t child = 0;         // Child: routine id waited for
};
} // namespace detail

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        World* world = nullptr;
        std::uint64_t id = 0;
        detail::Wait wait;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine from another routine starts it (owned by the same component) and
    /// resumes the caller once it has finished.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle caller);
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine (the world's scheduler takes it).
    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resume on the next frame.
detail::WaitAwaiter nextFrame();
/// Resume once `seconds` of game time have passed (waits while the time scale is 0).
detail::WaitAwaiter waitForSeconds(float seconds);
/// Resume once `seconds` of real time have passed, whatever the time scale.
detail::WaitAwaiter waitForSecondsRealtime(float seconds);
/// Resume at the end of this frame, after every late update.
detail::WaitAwaiter endOfFrame();
/// Resume after the next physics step.
detail::WaitAwaiter nextFixedStep();
/// Resume on the first frame on which `condition` holds.
detail::WaitAwaiter waitUntil(std::function<bool()> condition);

} // namespace engine
