// SoundDevice in the browser: a Web Audio context whose script processor pulls the mixer's
// samples on the page's thread. Browsers keep a page's sound off until the player first
// touches, clicks or types; the context starts then (browser_library.js).
#include <cstdlib>

#include <emscripten/emscripten.h>

#include "platform/core/world.h"
#include "platform/window/sound_output.h"

extern "C" {
int farm_web_audio_open();
void farm_web_audio_start(void* mixer, float* buffer, int frames, int channels);
void farm_web_audio_close();
}

namespace engine {

namespace {
constexpr int kBufferFrames = 2048;
float* g_buffer = nullptr;
} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(World& world, std::string& error) {
    const int rate = farm_web_audio_open();
    if (rate <= 0) {
        error = "this browser offers no Web Audio";
        return nullptr;
    }
    std::unique_ptr<SoundDevice> device(new SoundDevice());
    device->m_mixer = std::make_unique<SoundMixer>(rate, 2);
    if (g_buffer == nullptr)
        g_buffer = static_cast<float*>(std::calloc(kBufferFrames * 2, sizeof(float)));
    device->m_world = &world;
    device->m_device = 1;
    device->m_ownsSubsystem = false; // no SDL subsystem in the browser
    world.service<Mixer>().setOutput(device->m_mixer.get());
    farm_web_audio_start(device->m_mixer.get(), g_buffer, kBufferFrames, 2);
    return device;
}

SoundDevice::~SoundDevice() {
    if (m_world != nullptr)
        if (Mixer* mixer = m_world->findService<Mixer>(); mixer != nullptr)
            mixer->setOutput(nullptr);
    if (m_device != 0)
        farm_web_audio_close();
}

std::string SoundDevice::driver() const {
    return "webaudio";
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void farm_web_audio_mix(void* mixer, float* out, int frames) {
    static_cast<engine::SoundMixer*>(mixer)->mix(out, frames);
}
