/*
 * Fills the settings popup from the progress record when it is enabled, and writes the player's
 * choices back and saves them when it is disabled. Scheme, layout and quality changes reach the
 * record as they are made, while SetSound reads the toggles and sliders on closing. The layout on
 * show is kept in one index member per scheme: InitilizeControls loads them from the record, and
 * the browse buttons step them and store the result at once. A change of scheme or language reruns
 * the Initilize methods used on opening, so texts and pictures follow the current state.
 */
#include "meta/settings_popup.h"

#include "meta/audio_manager.h"
#include "meta/language_flag_button.h"
#include "meta/main_menu_navigation.h"
#include "meta/meta_audio.h"
#include "meta/quality_levels.h"
#include "meta/reward_payments.h"
#include "meta/word_ids.h"
#include "platform/core/world.h"
#include "platform/kits/ads.h"
#include "platform/kits/localization.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "state/player_data.h"

namespace {
// An empty reference is skipped without a log line, here and in the helpers below, so a popup laid
// out without some widget still works.
void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get())
        t->setText(value);
}
void setSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<const engine::Sprite>& sprite) {
    if (engine::Image* i = image.get())
        i->setSprite(sprite);
}
void showObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.get())
        o->setActive(shown);
}
void setToggle(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* t = toggle.get())
        t->setIsOn(on);
}
// The fallback stands in for a toggle that is not there; SetSound passes the record's own value,
// so a missing switch leaves that setting unchanged.
bool toggleOn(const engine::Ref<engine::Toggle>& toggle, bool fallback) {
    engine::Toggle* t = toggle.get();
    return t != nullptr ? t->isOn() : fallback;
}
} // namespace

// Looked up anew on each call instead of being kept. The result can be null, so callers must check
// it or choose a default.
PlayerData* SettingsPopup::record() const {
    return LiveRecord(world(), "SettingsPopup on \"" + object().path() + "\"");
}

std::string SettingsPopup::word(int id) const {
    return world().service<engine::Localization>().text(id);
}

void SettingsPopup::onEnable() {
    Initialization();
}

// Also covers closings that do not go through OnClick_Close, since SetSound runs again here before
// the save. The sub-popups are hidden first so that the next opening starts without them.
void SettingsPopup::onDisable() {
    showObject(changeControlSubPopup, false);
    showObject(changeLanguageSubPopup, false);
    if (LiveRecord(world(), "SettingsPopup", true) == nullptr)
        return; // the game is shutting down
    SetSound();
    SaveRecord(world());
}

// Without a record the widgets keep what they show. InitilizeControls comes before
// InitilizeLanguage because it loads the layout indices that showLayout, reached again through the
// language step, reads.
void SettingsPopup::Initialization() {
    PlayerData* data = record();
    if (data == nullptr)
        return;
    setToggle(bgmToggle, data->isBackgroundMusicOn);
    setToggle(soundFxToggle, data->isSoundFxOn);
    setToggle(mirrorToggle, data->isMirrorOn);
    // The browse buttons step from the level in force (the record's, applied when it loaded).
    if (const auto applied = QualityOfEngineLevel(AppliedQualityLevel(world())))
        currentQualityIndex = static_cast<std::int32_t>(*applied);
    InitilizeControls();
    InitilizeQuality();
    InitilizeLanguage();
    if (engine::Slider* s = gameVolumeSlider.get())
        s->setValue(data->gameVolume);
    if (engine::Slider* s = cameraSensitivitySlider.get())
        s->setValue(data->cameraSensitivity);
}

// With no record this falls back to the button layouts. currentLayoutCopy uses the same fallback,
// so the index and the list it belongs to match.
const std::vector<engine::Ref<engine::Object>>& SettingsPopup::currentLayouts() const {
    const PlayerData* data = record();
    const ControlsType type = data != nullptr ? data->controlsType : ControlsType::Buttons;
    return type == ControlsType::Steering ? steeringControlLayouts
           : type == ControlsType::Tilt   ? tiltControlLayouts
                                          : buttonControlLayouts;
}

// Returns a reference to the member itself, so the browse buttons change the stored index by
// assigning to it. The record is not touched here; callers write the value back.
std::int32_t& SettingsPopup::currentLayoutCopy() {
    const PlayerData* data = record();
    const ControlsType type = data != nullptr ? data->controlsType : ControlsType::Buttons;
    std::int32_t& copy = type == ControlsType::Steering ? steeringControlLayoutIndex
                         : type == ControlsType::Tilt   ? tiltControlLayoutIndex
                                                        : buttonControlLayoutIndex;
    const auto count = static_cast<std::int32_t>(currentLayouts().size());
    // A scheme with no layouts has no valid index, so its copy is left alone and nothing is
    // logged. With 3 layouts, a stored 5 is logged and becomes 0, which the player sees as layout
    // 1.
    if (count > 0 && (copy < 0 || copy >= count)) {
        world().log().error("SettingsPopup: the stored layout " + std::to_string(copy) +
                            " is not one of the " + std::to_string(count) +
                            " layouts of its scheme; layout 1 is used");
        copy = 0;
    }
    return copy;
}

// Shows the record's scheme, after bringing the scheme and its layout index into range. It reloads
// the three index members from the record, so a change made only to a member is lost here; that is
// why the browse buttons also write to the record.
void SettingsPopup::InitilizeControls() {
    PlayerData* data = record();
    if (data == nullptr)
        return;
    const auto stored = static_cast<std::int32_t>(data->controlsType);
    // Must come before the scheme is used as a subscript below: a stored 3 would read past the
    // three words and sprites. The correction goes into the record because currentLayoutCopy and
    // currentLayouts read the scheme from there.
    if (stored < 0 || stored > 2) {
        world().log().error("SettingsPopup: the stored control scheme " + std::to_string(stored) +
                            " is not one of the three; the button scheme is used");
        data->controlsType = ControlsType::Buttons;
    }
    buttonControlLayoutIndex = data->buttonControlLayoutIndex;
    steeringControlLayoutIndex = data->steeringControlLayoutIndex;
    tiltControlLayoutIndex = data->tiltControlLayoutIndex;
    const int scheme = static_cast<int>(data->controlsType);
    static constexpr WordIDs kSchemeWords[] = {WordIDs::ButtonsID, WordIDs::SteeringID, WordIDs::TiltID};
    setText(controlsTypeText, word(static_cast<int>(kSchemeWords[scheme])));
    // Tilt has no layout browsing: its buttons are hidden here, and the click handlers return
    // early for it as well.
    const bool browse = data->controlsType != ControlsType::Tilt;
    showObject(nextLayoutBtn, browse);
    showObject(previousLayoutBtn, browse);
    setSprite(controlsTypeButton, controlsTypeSprite[static_cast<std::size_t>(scheme)]);
    // Element 1 is the picture of the chosen scheme and element 0 that of the others. Scheme 1
    // therefore gives steering its element 1, and buttons and tilt their element 0.
    setSprite(buttonsControl, buttonsControlSprite[scheme == 0 ? 1 : 0]);
    setSprite(steeringControl, steeringControlSprite[scheme == 1 ? 1 : 0]);
    setSprite(tiltControl, tiltControlSprite[scheme == 2 ? 1 : 0]);
    // A copy brought into range reaches the record, so the next save stores a layout that exists.
    const std::int32_t copy = currentLayoutCopy();
    if (data->controlsType == ControlsType::Buttons)
        data->buttonControlLayoutIndex = copy;
    else if (data->controlsType == ControlsType::Steering)
        data->steeringControlLayoutIndex = copy;
    else
        data->tiltControlLayoutIndex = copy;
    showLayout();
}

// The index counts from 0 but the label from 1, so index 0 reads as layout 1.
void SettingsPopup::showLayout() {
    const std::int32_t copy = currentLayoutCopy();
    setText(layoutIndexText, word(static_cast<int>(WordIDs::LayoutID)) + " " + std::to_string(copy + 1));
    LayoutToggle(copy, currentLayouts());
}

// Hides the layouts of all three schemes, not just the current one, so a change of scheme leaves
// none of the old ones visible. An index outside the list then shows nothing.
void SettingsPopup::LayoutToggle(int index, const std::vector<engine::Ref<engine::Object>>& layouts) {
    for (const auto* list : {&buttonControlLayouts, &steeringControlLayouts, &tiltControlLayouts})
        for (const engine::Ref<engine::Object>& layout : *list)
            showObject(layout, false);
    if (index >= 0 && static_cast<std::size_t>(index) < layouts.size())
        showObject(layouts[static_cast<std::size_t>(index)], true);
}

// Shows Low when there is no record; a value that is neither Low nor Medium reads as High.
void SettingsPopup::InitilizeQuality() {
    const PlayerData* data = record();
    const Quality q = data != nullptr ? data->quality : Quality::Low;
    const WordIDs w = q == Quality::Low      ? WordIDs::LowID
                      : q == Quality::Medium ? WordIDs::MediumID
                                             : WordIDs::HighID;
    setText(currentQualityText, word(static_cast<int>(w)));
}

void SettingsPopup::InitilizeLanguage() {
    engine::Localization& kit = world().service<engine::Localization>();
    setText(currentLocalizeLanguageText, word(static_cast<int>(WordIDs::CurrentLanguageID)));
    // The highlights are cleared first because the previously chosen flag is not remembered. If
    // the current language has no flag position, none is lit and the flag picture stays as it was.
    for (const engine::Ref<LanguageFlagButton>& flag : languageFlags)
        if (LanguageFlagButton* f = flag.get())
            f->HighlightSelectedLanguage(false);
    if (const auto at = FlagPosition(static_cast<SupportedLanguages>(kit.currentLanguage()))) {
        const auto i = static_cast<std::size_t>(*at);
        setSprite(localizeFlagImg, localizeFlagSprite[i]);
        if (LanguageFlagButton* f = languageFlags[i].get())
            f->HighlightSelectedLanguage(true);
    }
    InitilizeDynamicLocalization();
}

// Rewrites the labels built from translated words, layout and quality. The scheme's name is not
// among them; InitilizeControls sets that one.
void SettingsPopup::InitilizeDynamicLocalization() {
    showLayout();
    InitilizeQuality();
}

// Takes 0 for buttons and 1 for steering; other values select tilt. InitilizeControls then picks
// up the layout index last stored for the new scheme.
void SettingsPopup::OnClick_ChangeControls(int type) {
    PlayerData* data = record();
    if (data == nullptr)
        return;
    data->controlsType = type == 0   ? ControlsType::Buttons
                         : type == 1 ? ControlsType::Steering
                                     : ControlsType::Tilt;
    InitilizeControls();
}

void SettingsPopup::OnClick_NextLayout() {
    PlayerData* data = record();
    if (data == nullptr || data->controlsType == ControlsType::Tilt)
        return;
    const auto count = static_cast<std::int32_t>(currentLayouts().size());
    std::int32_t& copy = currentLayoutCopy();
    // Wraps past the end: with 3 layouts, index 1 goes to 2 and 2 goes back to 0. An empty list
    // gives 0.
    copy = count > 0 && copy + 1 < count ? copy + 1 : 0;
    // Comes after the assignment because showLayout reads the index member that the reference
    // points to.
    showLayout();
    (data->controlsType == ControlsType::Steering ? data->steeringControlLayoutIndex
                                                  : data->buttonControlLayoutIndex) = copy;
}

void SettingsPopup::OnClick_PreviousLayout() {
    PlayerData* data = record();
    if (data == nullptr || data->controlsType == ControlsType::Tilt)
        return;
    const auto count = static_cast<std::int32_t>(currentLayouts().size());
    std::int32_t& copy = currentLayoutCopy();
    // Wraps before the start: with 3 layouts, index 0 goes to 2. The max keeps an empty list at 0
    // instead of -1.
    copy = copy - 1 < 0 ? std::max(0, count - 1) : copy - 1;
    showLayout();
    (data->controlsType == ControlsType::Steering ? data->steeringControlLayoutIndex
                                                  : data->buttonControlLayoutIndex) = copy;
}

// A value outside 0 to 2 changes nothing but still refreshes the label. An accepted one also moves
// the browse position, so the next browse click steps from it.
void SettingsPopup::ChangeQuality(int quality) {
    PlayerData* data = record();
    if (data != nullptr && quality >= 0 && quality <= 2) {
        data->quality = static_cast<Quality>(quality);
        ApplyQualityLevel(world(), EngineQualityLevel(data->quality));
        currentQualityIndex = quality;
    }
    InitilizeQuality();
}

// The index is used as a subscript and stored as a Quality, so callers must pass 0 to 2. Without a
// record the position and label still move, but no level is applied.
void SettingsPopup::browseQuality(int index) {
    PlayerData* data = record();
    currentQualityIndex = index;
    if (data != nullptr) {
        data->quality = static_cast<Quality>(index);
        ApplyQualityLevel(world(), EngineQualityLevel(data->quality));
    }
    static constexpr const char* kNames[] = {"Low", "Medium", "High"};
    setText(currentQualityText, kNames[index]);
}

void SettingsPopup::OnClick_NextQuality() {
    PlayButtonClick();
    // Wraps from 2 to 0. The max guards against a negative position: -5 would step to -4 and is
    // raised to 0.
    browseQuality(currentQualityIndex + 1 > 2 ? 0 : std::max(0, currentQualityIndex + 1));
}

void SettingsPopup::OnClick_PreviousQuality() {
    PlayButtonClick();
    // Wraps from 0 to 2. The min guards against a position that is too high: 7 would step to 6 and
    // is lowered to 2.
    browseQuality(currentQualityIndex - 1 < 0 ? 2 : std::min(2, currentQualityIndex - 1));
}

// The language has to be set before the texts are looked up again. InitilizeLanguage renews the
// flag, layout and quality, and InitilizeControls adds the scheme's name.
void SettingsPopup::OnClick_ChangeLocalization(LanguageFlagButton& language) {
    world().service<engine::Localization>().setCurrentLanguage(static_cast<int>(language.languages));
    InitilizeLanguage();
    InitilizeControls();
}

// Serves all three switches and tells them apart by the toggle's address, so a toggle that is none
// of them changes nothing. The choice reaches the record even when there is no audio manager.
void SettingsPopup::ChangeBGM(bool value, engine::Toggle& toggle) {
    PlayerData* data = record();
    if (data == nullptr)
        return;
    if (&toggle == bgmToggle.get()) {
        data->isBackgroundMusicOn = value;
        if (AudioManager* audio = AudioManager::instance.get()) {
            if (value) {
                audio->Play_MenuBackgroundMusic();
                if (engine::AudioSource* music = audio->backgroundMusicAudioSource.get())
                    music->setVolume(data->gameVolume);
            } else {
                audio->Stop_BackgroundMusic();
            }
        }
    } else if (&toggle == soundFxToggle.get()) {
        data->isSoundFxOn = value;
    } else if (&toggle == mirrorToggle.get()) {
        data->isMirrorOn = value;
    }
}

// Copies the widgets into the record without saving it. A missing toggle or slider leaves its
// stored value alone, and the volume is also applied to the music at once.
void SettingsPopup::SetSound() {
    PlayerData* data = record();
    if (data == nullptr)
        return;
    data->isBackgroundMusicOn = toggleOn(bgmToggle, data->isBackgroundMusicOn);
    data->isSoundFxOn = toggleOn(soundFxToggle, data->isSoundFxOn);
    data->isMirrorOn = toggleOn(mirrorToggle, data->isMirrorOn);
    if (engine::Slider* s = gameVolumeSlider.get()) {
        data->gameVolume = s->value();
        if (AudioManager* audio = AudioManager::instance.get())
            if (engine::AudioSource* music = audio->backgroundMusicAudioSource.get())
                music->setVolume(data->gameVolume);
    }
    if (engine::Slider* s = cameraSensitivitySlider.get())
        data->cameraSensitivity = s->value();
}

// Stores the widgets before navigating back; the save itself is left to onDisable.
void SettingsPopup::OnClick_Close() {
    SetSound();
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}

void SettingsPopup::OnClick_OpenChangeControlsSubPopup() {
    showObject(changeControlSubPopup, true);
}

void SettingsPopup::OnClick_ChangeLanguage() {
    showObject(changeLanguageSubPopup, true);
}

void SettingsPopup::OnClick_ChangeConsent() {
    world().service<engine::Consent>().showPrivacyOptionsForm(nullptr);
}
