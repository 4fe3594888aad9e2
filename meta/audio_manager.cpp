#include "meta/audio_manager.h"

void AudioManager::awake() {
    engine::claimSingleton(instance, *this);
}

void AudioManager::onEnable() {
    // A duplicate has removed itself in awake and gets no onEnable; the test keeps the rule
    // should that change.
    if (instance.get() != this)
        return;
    // Code that adds the manager first and wires its sources after, or a scene that creates
    // the sources after the manager, leaves the music source missing or not yet awake here.
    // Its turn comes before the first frame: start the music then.
    const engine::AudioSource* music = backgroundMusicAudioSource.get();
    if (music == nullptr || !music->isActiveAndEnabled()) {
        m_musicAtStart = true;
        return;
    }
    Play_MenuBackgroundMusic();
}

void AudioManager::start() {
    if (m_musicAtStart) {
        m_musicAtStart = false;
        Play_MenuBackgroundMusic();
    }
}

void AudioManager::playMusic(const std::shared_ptr<const engine::AudioClip>& clip) {
    engine::AudioSource* source = backgroundMusicAudioSource.get();
    if (source == nullptr) {
        world().log().error("AudioManager on \"" + object().path() + "\" has no music source");
        return;
    }
    source->setClip(clip);
    source->stop();
    source->setLoop(true);
    source->play();
}

void AudioManager::Play_MenuBackgroundMusic() {
    playMusic(menubackgroundAudioClip);
}

void AudioManager::Play_BackgroundMusic() {
    playMusic(backgroundMusicAudioClip);
}

void AudioManager::Stop_BackgroundMusic() {
    if (engine::AudioSource* source = backgroundMusicAudioSource.get())
        source->stop();
    else
        world().log().error("AudioManager on \"" + object().path() + "\" has no music source");
}

void AudioManager::Play_ClickButtonSound() {
    if (engine::AudioSource* source = buttonAudioSource.get())
        source->playOneShot(clickButtonAudioClip);
    else
        world().log().error("AudioManager on \"" + object().path() + "\" has no button source");
}

AudioManager& createAudioManager(engine::World& world, const AudioManagerSetup& setup) {
    engine::World::BuildScope scope(world);
    engine::Object& root = world.createObject(setup.objectName);
    auto source = [&](const char* name, float volume) -> engine::AudioSource& {
        auto& s = world.createObject(name, &root).addComponent<engine::AudioSource>();
        s.setPlayOnAwake(false);
        s.setVolume(volume);
        return s;
    };
    engine::AudioSource& music = source("Music", setup.musicVolume);
    engine::AudioSource& buttons = source("Buttons", setup.clickVolume);
    auto& clips = world.service<engine::AudioClips>();
    auto clip = [&](const std::string& name) -> std::shared_ptr<const engine::AudioClip> {
        return name.empty() ? nullptr : clips.find(name);
    };
    auto& manager = root.addComponent<AudioManager>();
    manager.menubackgroundAudioClip = clip(setup.menuMusicClip);
    manager.backgroundMusicAudioClip = clip(setup.levelMusicClip);
    manager.clickButtonAudioClip = clip(setup.clickClip);
    manager.backgroundMusicAudioSource = engine::Ref<engine::AudioSource>(&music);
    manager.buttonAudioSource = engine::Ref<engine::AudioSource>(&buttons);
    return manager;
}
