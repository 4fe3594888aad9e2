/*
 * Looks up the live AudioManager on each click and plays through it.
 */
#include "meta/meta_audio.h"

#include "meta/audio_manager.h"

void PlayButtonClick() {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->Play_ClickButtonSound();
}
