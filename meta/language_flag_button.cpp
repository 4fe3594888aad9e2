/*
 * Shows or hides a flag's selection mark and passes a press, with the flag itself, to the settings
 * popup.
 */
#include "meta/language_flag_button.h"

#include "meta/settings_popup.h"
#include "platform/core/object.h"

void LanguageFlagButton::HighlightSelectedLanguage(bool value) {
    if (engine::Object* o = selectedImg.get())
        o->setActive(value);
}

void LanguageFlagButton::OnClick_Select() {
    if (SettingsPopup* popup = settingsPopup.get())
        popup->OnClick_ChangeLocalization(*this);
}
