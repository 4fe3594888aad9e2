/*
 * Parses a tab-separated word table into a grid of texts, chooses a current language on demand and
 * updates the texts on screen when it changes. The grid is indexed by word id and by the
 * language's position in the list given to load, not by the language's value. Until a load
 * succeeds, lookups give empty strings. LocalizedText pulls its word from the service when
 * enabled, and setCurrentLanguage has the active ones pull again.
 */
#include "platform/kits/localization.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
// Keeps empty fields so that later ones stay in their columns: "a", tab, tab, "b" gives "a", ""
// and "b". There is at least one field even for an empty line, so callers may read the first. The
// views point into the caller's text.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    while (true) {
        const auto tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return out;
        line.remove_prefix(tab + 1);
    }
}
} // namespace

// Works on local tables and replaces the members only after the whole table has passed, so a
// failed load leaves the previous words and language in use.
bool Localization::load(std::string_view table, std::vector<std::string> words,
                        std::vector<LocalizationLanguage> languages, std::string& error) {
    error.clear();
    if (languages.empty()) {
        error = "no languages";
        return false;
    }
    std::vector<std::vector<std::string>> texts(words.size(), std::vector<std::string>(languages.size()));
    std::vector<bool> seen(words.size(), false);
    // The field index of each language in the table, or -1 where the header lacks it.
    std::vector<int> column(languages.size(), -1);
    bool header = true;
    int lineNumber = 0;
    // Faults are collected, joined by "; ", so one attempt reports them together rather than
    // stopping at the first.
    auto fault = [&](const std::string& what) { error += (error.empty() ? "" : "; ") + what; };
    while (!table.empty()) {
        const auto end = table.find('\n');
        std::string_view line = table.substr(0, end);
        // A last line without a newline has to take all that remains: npos + 1 wraps to 0, which
        // would remove nothing and loop forever.
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        // Counted before notes and blank lines are skipped, so the numbers in the messages match
        // the table's text.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string_view> fields = splitTabs(line);
        if (header) {
            header = false;
            for (std::size_t l = 0; l < languages.size(); ++l) {
                // The first field heads the word names, so the search starts after it. Columns may
                // stand in another order than the languages: with English, French loaded and a
                // header of WordIDs, French, English, column becomes {2, 1}.
                const auto it = std::find(fields.begin() + 1, fields.end(), languages[l].name);
                if (it == fields.end())
                    fault("no column for " + languages[l].name);
                else
                    column[l] = static_cast<int>(it - fields.begin());
            }
            continue;
        }
        const auto word = std::find(words.begin(), words.end(), fields[0]);
        if (word == words.end()) {
            fault("line " + std::to_string(lineNumber) + ": unknown word \"" + std::string(fields[0]) + "\"");
            continue;
        }
        const auto w = static_cast<std::size_t>(word - words.begin());
        // A repeated word makes the load fail, even though its later texts overwrite the earlier
        // ones below.
        if (seen[w])
            fault("line " + std::to_string(lineNumber) + ": " + *word + " again");
        seen[w] = true;
        for (std::size_t l = 0; l < languages.size(); ++l) {
            // The header already reported the missing column; without this skip it would be
            // reported again for every word.
            if (column[l] < 0)
                continue;
            const auto c = static_cast<std::size_t>(column[l]);
            if (c >= fields.size() || fields[c].empty())
                fault("line " + std::to_string(lineNumber) + ": " + *word + " has no " + languages[l].name +
                      " text");
            else
                texts[w][l] = std::string(fields[c]);
        }
    }
    for (std::size_t w = 0; w < words.size(); ++w)
        if (!seen[w])
            fault("no line for " + words[w]);
    if (!error.empty())
        return false;
    m_words = std::move(words);
    m_languages = std::move(languages);
    m_texts = std::move(texts);
    // The old position belongs to the old language list, so the next query chooses afresh.
    m_current.reset();
    return true;
}

const LocalizationLanguage* Localization::language(int value) const {
    for (const LocalizationLanguage& l : m_languages)
        if (l.value == value)
            return &l;
    return nullptr;
}

// Does nothing once a language is chosen, and nothing before a load, so that the choice can still
// be made afterwards. A stored name comes first, then the system language, then the first
// language.
void Localization::choose() {
    if (m_current || m_languages.empty())
        return;
    m_current = 0;
    Preferences& prefs = world().preferences();
    if (prefs.hasKey(kLanguageKey)) {
        const std::string stored = prefs.getString(kLanguageKey);
        for (std::size_t l = 0; l < m_languages.size(); ++l)
            if (m_languages[l].name == stored) {
                m_current = l;
                return;
            }
        // The default set above stays current and the stored name is left as it was.
        world().log().error("The stored language \"" + stored + "\" is not supported; using " +
                            m_languages[0].name);
        return;
    }
    // Cuts the tag at its first separator, so "fr_FR.UTF-8" becomes "fr" and matches the code
    // "fr". A tag without one is kept whole.
    const std::string tag = m_systemLanguage.substr(0, m_systemLanguage.find_first_of("_-.@"));
    for (std::size_t l = 0; l < m_languages.size(); ++l)
        if (!tag.empty() && m_languages[l].code == tag)
            m_current = l;
}

// Gives 0 while nothing is loaded. A language may also have the value 0, so use loaded() to tell
// the two apart.
int Localization::currentLanguage() {
    if (!m_current) {
        choose();
        if (m_current)
            world().service<UiSystem>().setTextLanguage(m_languages[*m_current].code);
    }
    return m_current ? m_languages[*m_current].value : 0;
}

std::string Localization::text(int word) {
    choose();
    if (!m_current || word < 0 || static_cast<std::size_t>(word) >= m_texts.size())
        return {};
    return m_texts[static_cast<std::size_t>(word)][*m_current];
}

// Looks the language up by value and leaves the current choice untouched.
std::string Localization::text(int word, int languageValue) const {
    if (word < 0 || static_cast<std::size_t>(word) >= m_texts.size())
        return {};
    for (std::size_t l = 0; l < m_languages.size(); ++l)
        if (m_languages[l].value == languageValue)
            return m_texts[static_cast<std::size_t>(word)][l];
    return {};
}

// An id is the word's position in the list given to load, so reordering that list changes the ids.
std::optional<int> Localization::wordId(std::string_view name) const {
    const auto it = std::find(m_words.begin(), m_words.end(), name);
    if (it == m_words.end())
        return std::nullopt;
    return static_cast<int>(it - m_words.begin());
}

std::string Localization::textByName(std::string_view name) {
    const std::optional<int> id = wordId(name);
    return id ? text(*id) : std::string();
}

// The new position is set before refreshTexts, because the refreshed components read it through
// text(). A failed write is only logged: the language still changes and the result is true.
bool Localization::setCurrentLanguage(int value) {
    for (std::size_t l = 0; l < m_languages.size(); ++l) {
        if (m_languages[l].value != value)
            continue;
        m_current = l;
        if (!world().preferences().setString(kLanguageKey, m_languages[l].name))
            world().log().error("The language " + m_languages[l].name +
                                " is used for this run but could not be remembered");
        world().service<UiSystem>().setTextLanguage(m_languages[l].code);
        refreshTexts();
        return true;
    }
    world().log().error("Language " + std::to_string(value) + " is not supported");
    return false;
}

void Localization::refreshTexts() {
    // Disabled components are passed over; onEnable refreshes them when they come back.
    for (LocalizedText* t : world().findObjectsOfType<LocalizedText>(true))
        if (t->isActiveAndEnabled())
            t->refresh();
}

const std::vector<std::string>& kitWordNames() {
    static const std::vector<std::string> names{
        kitword::kYourPrivacy,   kitword::kConsentMessage, kitword::kAgree, kitword::kDecline,
        kitword::kAdvertisement, kitword::kRewardEarned,   kitword::kShare, kitword::kCopyToClipboard,
        kitword::kSaveToDesktop, kitword::kCancel};
    return names;
}

void LocalizedText::onEnable() {
    refresh();
}

void LocalizedText::refresh() {
    Text* t = getComponent<Text>();
    if (t == nullptr)
        return;
    Localization& kit = world().service<Localization>();
    // An id of 0 or more wins over the name. An unknown name becomes -1, for which text() returns
    // an empty string, so both kinds of failure end in the error below with the old text still
    // showing.
    const int id = wordId >= 0 ? wordId : kit.wordId(wordName).value_or(-1);
    const std::string word = kit.text(id);
    if (word.empty()) {
        world().log().error("LocalizedText on \"" + object().path() + "\": no word " +
                            (wordId >= 0 ? std::to_string(wordId) : "\"" + wordName + "\""));
        return;
    }
    t->setText(word);
}

} // namespace engine
