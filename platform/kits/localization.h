#pragma once
// The localisation kit: a table of words (by id and by name) in every supported language, the
// current language (remembered in the stored preferences under "LanguageSaveFile", as the
// language's name), and LocalizedText components that show a word and follow the language.
//
// The table is text, one word a line, fields separated by tabs:
//   WordIDs  English  Chinese  French ...      the header: the language names
//   SettingsID  Settings  设置  Paramètres ...   a word's name, then its text in each language
// Lines starting with '#' are notes. Every language given to load() must have a column and
// every word a text in each of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/service.h"

namespace engine {

struct LocalizationLanguage {
    /// The game's own number for the language.
    int value = 0;
    /// The name in the table's header and in the stored preferences ("French").
    std::string name;
    /// BCP 47 tag ("fr"), given to the text path for its font and shaping choices.
    std::string code;
};

/// Reach it with world.service<Localization>().
class Localization : public Service {
public:
    static constexpr const char* kLanguageKey = "LanguageSaveFile";

    using Service::Service;

    /// Reads the table for `words` (the word names, by id from 0) and `languages`; the first
    /// language is the default. False, with every fault in `error`, when a word, a language
    /// column or a text is missing, or a line is malformed; the kit then keeps what it had.
    bool load(std::string_view table, std::vector<std::string> words,
              std::vector<LocalizationLanguage> languages, std::string& error);
    bool loaded() const { return !m_languages.empty(); }

    /// The word in the current language; empty for an unknown id.
    std::string text(int word);
    /// The word in `language` (a LocalizationLanguage value); empty when either is unknown.
    std::string text(int word, int language) const;
    /// The word named `name` in the current language; empty when there is no such word.
    std::string textByName(std::string_view name);
    std::optional<int> wordId(std::string_view name) const;

    /// The current language's value; chosen at the first query when none is stored: the
    /// system language when it is supported (setSystemLanguage), else the default one.
    int currentLanguage();
    const LocalizationLanguage* language(int value) const;
    const std::vector<LocalizationLanguage>& languages() const { return m_languages; }
    /// Makes `language` current, remembers it and refreshes every LocalizedText. False (an
    /// error in the log) for a language that is not supported; a failed write keeps the
    /// language for this run and says so.
    bool setCurrentLanguage(int language);

    /// The desktop's language tag ("fr_FR.UTF-8" or "fr"), used for the very first choice.
    void setSystemLanguage(std::string tag) { m_systemLanguage = std::move(tag); }

private:
    void choose();
    void refreshTexts();

    std::vector<std::string> m_words;
    std::vector<LocalizationLanguage> m_languages;
    /// [word][language position]
    std::vector<std::vector<std::string>> m_texts;
    std::optional<std::size_t> m_current;
    std::string m_systemLanguage;
};

/// The words of the kits' own screens (the ads' consent form and rewarded ad, the share
/// sheet), by name. A game that shows these screens in its languages has them in its word table
/// and among the words it loads; without them the screens speak English.
namespace kitword {
inline constexpr const char* kYourPrivacy = "YourPrivacyID";
inline constexpr const char* kConsentMessage = "ConsentMessageID";
inline constexpr const char* kAgree = "AgreeID";
inline constexpr const char* kDecline = "DeclineID";
inline constexpr const char* kAdvertisement = "AdvertisementID";
inline constexpr const char* kRewardEarned = "RewardEarnedID";
inline constexpr const char* kShare = "ShareID";
inline constexpr const char* kCopyToClipboard = "CopyToClipboardID";
inline constexpr const char* kSaveToDesktop = "SaveToDesktopID";
inline constexpr const char* kCancel = "CancelID";
} // namespace kitword
/// Every name of kitword, in the order above.
const std::vector<std::string>& kitWordNames();

/// Shows a word of the kit on the Text of its object, in the current language, each time the
/// object is enabled and whenever the language changes. The word is given by id or, when the
/// id is negative, by name.
class LocalizedText : public Component {
public:
    int wordId = -1;
    std::string wordName;

    void onEnable() override;
    void refresh();
};

} // namespace engine
