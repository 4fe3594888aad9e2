// Per-frame costs of the visual components that do work every frame: particle simulation
// and animator clips.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/visual/animator.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_system.h"

namespace {

engine::WorldSettings quiet() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/tmp/farm-bench");
    s.logEcho = false;
    return s;
}

// One system held at about 1000 live particles (200 a second, 5 s each), one 60 Hz frame.
void BM_ParticleFrameOfAThousand(benchmark::State& state) {
    engine::World world(quiet());
    auto& ps = world.createObject("Fx").addComponent<engine::ParticleSystem>(
        engine::ParticleSettings{.emissionRate = 200.0f, .startLifetime = 5.0f, .gravityModifier = 1.0f});
    for (int i = 0; i < 400; ++i)
        ps.simulate(1.0f / 60.0f);
    for (auto _ : state) {
        ps.simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(ps.particles().data());
    }
    state.counters["particles"] = static_cast<double>(ps.particleCount());
}
BENCHMARK(BM_ParticleFrameOfAThousand)->Unit(benchmark::kMicrosecond);

// 200 animated gates, each looping a clip that turns its door, moves it and fades its
// material: one whole world frame.
void BM_FrameOfTwoHundredAnimators(benchmark::State& state) {
    engine::World world(quiet());
    for (int i = 0; i < 200; ++i) {
        engine::Object& gate = world.createObject("Gate");
        engine::Object& door = world.createObject("Door", &gate);
        door.addComponent<engine::MeshRenderer>();
        auto& anim = gate.addComponent<engine::Animator>();
        anim.addClip({.name = "Swing",
                      .loop = true,
                      .tracks = {engine::AnimatorTrack::rotate("Door", {0, 0, 0}, {0, 90, 0}, 2.0f),
                                 engine::AnimatorTrack::move("Door", {0, 0, 0}, {0, 1, 0}, 2.0f),
                                 engine::AnimatorTrack::fade("Door", 1.0f, 0.0f, 2.0f)},
                      .events = {{.time = 1.0f, .name = "Half"}}});
        anim.play("Swing");
    }
    world.step(1.0f / 60.0f);
    for (auto _ : state)
        world.step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOfTwoHundredAnimators)->Unit(benchmark::kMicrosecond);

} // namespace
