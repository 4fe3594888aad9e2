#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

// The one owner of the background music and the button-click sound. The first manager
// created becomes `instance` and stays across scene loads; a later one (the scene that holds
// it loaded again) removes itself before it plays anything. Callers test `instance` first.
class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> instance;

    std::shared_ptr<const engine::AudioClip> backgroundMusicAudioClip;
    std::shared_ptr<const engine::AudioClip> menubackgroundAudioClip;
    std::shared_ptr<const engine::AudioClip> clickButtonAudioClip;
    /// Plays the music; other screens set its volume or stop it directly.
    engine::Ref<engine::AudioSource> backgroundMusicAudioSource;
    /// Plays the clicks, one-shots that overlap.
    engine::Ref<engine::AudioSource> buttonAudioSource;
    /// Authored beside the others; the manager does not use it.
    engine::Ref<engine::Image> levelSelectImage;

    void awake() override;
    void onEnable() override;
    void start() override;

    /// The music source takes the menu music and plays it from the beginning, looping (also
    /// when it is already playing it).
    void Play_MenuBackgroundMusic();
    /// The same with the level music.
    void Play_BackgroundMusic();
    void Stop_BackgroundMusic();
    /// The click once on the button source, over any click still sounding.
    void Play_ClickButtonSound();

private:
    void playMusic(const std::shared_ptr<const engine::AudioClip>& clip);
    bool m_musicAtStart = false;
};

/// The manager as content authors it, for scenes and tests.
struct AudioManagerSetup {
    std::string objectName = "AudioManager";
    /// Clip names in the world's AudioClips; an unknown name is an error in the log and
    /// leaves that clip empty.
    std::string menuMusicClip = {};
    std::string levelMusicClip = {};
    std::string clickClip = {};
    float musicVolume = 1.0f;
    float clickVolume = 1.0f;
};

/// Builds a root object with children "Music" and "Buttons" holding the two sources (which do
/// not play by themselves), then the manager on the root. The sources come first so that they
/// are awake when the manager starts the menu music. Inside a scene build the manager wakes
/// with the scene; otherwise at once. Returns the manager, which removes itself when another
/// one is `instance`.
AudioManager& createAudioManager(engine::World& world, const AudioManagerSetup& setup);
