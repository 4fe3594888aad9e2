/*
 * Forwards sound requests to the current audio manager, looking it up on each call so that no
 * pointer to it is kept between scenes.
 */
#include "menus/menu_audio.h"

#include "meta/audio_manager.h"

void PlayClickSound() {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->Play_ClickButtonSound();
}

void PlayMenuMusic() {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->Play_MenuBackgroundMusic();
}

void PlayLevelMusic() {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->Play_BackgroundMusic();
}

void PlaySoundOnce(const std::shared_ptr<const engine::AudioClip>& clip) {
    AudioManager* audio = AudioManager::instance.get();
    // A null clip is dropped here, so callers can pass a sound field that was left unset.
    if (audio == nullptr || clip == nullptr)
        return;
    if (engine::AudioSource* source = audio->buttonAudioSource.get())
        source->playOneShot(clip);
}
