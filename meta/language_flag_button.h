#pragma once
#include "meta/word_ids.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class SettingsPopup;

/// A language's flag in the settings' language panel.
class LanguageFlagButton : public engine::Component {
public:
    SupportedLanguages languages = SupportedLanguages::English;
    engine::Ref<engine::Object> selectedImg;
    /// The popup the flag's button asks to change the language.
    engine::Ref<SettingsPopup> settingsPopup;

    void HighlightSelectedLanguage(bool value);
    /// The flag's button: SettingsPopup.OnClick_ChangeLocalization(this flag).
    void OnClick_Select();
};
