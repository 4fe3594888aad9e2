#include "platform/window/sound_output.h"

#include <SDL2/SDL.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/core/world.h"

namespace engine {

namespace {

void audioCallback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<SoundMixer*>(user);
    const int frames = bytes / static_cast<int>(sizeof(float)) / mixer->channels();
    mixer->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace

namespace {

#if defined(__linux__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA prints a screenful of its own errors to the standard error while
// SDL looks for an output; the game says it once ("Sound off: ..."). SDL loads the same
// library, so its error handler set here is the one SDL's calls see.
void quietenSoundLibrary() {
#if defined(__linux__)
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr)
        return; // no ALSA: nothing prints
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept loaded for the rest of the run: the handler must stay while SDL uses the library.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsaMessage);
#endif
}

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(World& world, std::string& error) {
    quietenSoundLibrary();
    std::unique_ptr<SoundDevice> device(new SoundDevice());
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio output: ") + SDL_GetError();
            return nullptr;
        }
        device->m_ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    // The mixer exists before the device can call back into it. No changes allowed: SDL
    // converts to whatever the hardware takes, so the mixer's rate is the one asked for.
    device->m_mixer = std::make_unique<SoundMixer>(want.freq, want.channels);
    want.userdata = device->m_mixer.get();
    SDL_AudioSpec have{};
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->m_device == 0) {
        error = std::string("no audio output: ") + SDL_GetError();
        return nullptr; // the destructor lets the subsystem go
    }
    device->m_world = &world;
    world.service<Mixer>().setOutput(device->m_mixer.get());
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

SoundDevice::~SoundDevice() {
    if (m_world != nullptr)
        if (Mixer* mixer = m_world->findService<Mixer>(); mixer != nullptr)
            mixer->setOutput(nullptr);
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_ownsSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SoundDevice::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

} // namespace engine
