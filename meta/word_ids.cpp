/*
 * Joins three lists of word names into the numbering the localisation kit works with, and converts
 * the supported languages between value, flag position, name and code. LoadGameWords() hands the
 * kit the word table, the joined names and the languages; Word() then asks for a text by the
 * number of its WordIDs value alone. That works because the WordIDs' names come first in the
 * joined list, in the order of their values. The language functions all draw on one table,
 * kLanguages, whose row order is the flag order.
 */
#include "meta/word_ids.h"

#include "platform/core/world.h"
#include "platform/kits/localization.h"

// A name's index must equal its WordIDs value: SettingsID is 0, SaveID is 84. A name put in or
// taken out before the end shifts the numbers after it, so the enum and kWordCount have to change
// along with it. With fewer names than kWordCount the rest would be null pointers, which
// GameWordNames() cannot turn into strings.
const std::array<const char*, kWordCount> kWordNames{{
    "SettingsID",
    "InviteFriendsID",
    "FreeCashID",
    "RoutesID",
    "DailyRewardID",
    "GiftID",
    "ObjectivesID",
    "LuckySpinID",
    "CompanyID",
    "GarageID",
    "StoreID",
    "CrossPromoID",
    "SPECIALOFFERID",
    "SpecialOfferForyouID",
    "WatchAdandEarnFreeCash",
    "EarnID",
    "IdontWantID",
    "WelcomeID",
    "CreateCompanyID",
    "CreateID",
    "CompanyFormID",
    "CompanyLogoID",
    "ChooseID",
    "PlayerAvatarID",
    "CompanyNameID",
    "EntertextID",
    "PlayerNameID",
    "BackID",
    "BGMID",
    "SoundsID",
    "ControlsID",
    "ButtonsID",
    "MirrorsID",
    "LanguageID",
    "VolumeID",
    "SensitivityID",
    "QualityID",
    "LowID",
    "MediumID",
    "HighID",
    "ChangeControlsID",
    "ChangeLanguageID",
    "SteeringID",
    "TiltID",
    "DailyRewardBonusID",
    "ClaimID",
    "NextID",
    "WatchAdandEarnFreeSpinID",
    "SpinID",
    "FollowUSID",
    "VarnelYoutubeID",
    "SubcribeID",
    "VarnelFacebookID",
    "LikeID",
    "VarnelInstagramID",
    "FollowID",
    "MorvaneInstagramID",
    "VarnelTwitterID",
    "VarnelLinkedInID",
    "VideoID",
    "WatchAdID",
    "OkID",
    "ExitID",
    "LayoutID",
    "CurrentLanguageID",
    "CashID",
    "DayID",
    "BusID",
    "ClaimedID",
    "TryAgainID",
    "RegionID",
    "NextSpininID",
    "OptimumID",
    "MultiplayerModeID",
    "ComingSoonID",
    "CareerID",
    "SinglePlayerOfflineCareerModeID",
    "PlayID",
    "ChooseAvatarID",
    "ChooseCompanyLogoID",
    "InviteID",
    "ForFreeCashID",
    "InviteandEarnFreeCashID",
    "InviteYourFriendsID",
    "SaveID",
}};

namespace {
// The value and the row's position are different numbers: French has the value 14 but sits at
// position 2.
struct LanguageEntry {
    SupportedLanguages value;
    const char* name;
    const char* code;
};
// In flag order.
constexpr std::array<LanguageEntry, 15> kLanguages{{
    {SupportedLanguages::English, "English", "en"},
    {SupportedLanguages::Chinese, "Chinese", "zh"},
    {SupportedLanguages::French, "French", "fr"},
    {SupportedLanguages::German, "German", "de"},
    {SupportedLanguages::Hindi, "Hindi", "hi"},
    {SupportedLanguages::Indonesian, "Indonesian", "id"},
    {SupportedLanguages::Spanish, "Spanish", "es"},
    {SupportedLanguages::Italian, "Italian", "it"},
    {SupportedLanguages::Japanese, "Japanese", "ja"},
    {SupportedLanguages::Korean, "Korean", "ko"},
    {SupportedLanguages::Arabic, "Arabic", "ar"},
    {SupportedLanguages::Portuguese, "Portuguese", "pt"},
    {SupportedLanguages::Russian, "Russian", "ru"},
    {SupportedLanguages::Turkish, "Turkish", "tr"},
    {SupportedLanguages::Ukrainian, "Ukrainian", "uk"},
}};
} // namespace

// Copied from kLanguages so that the two orders cannot drift apart. The 15 here must match the
// table's row count, because the loop runs over the table's size.
const std::array<SupportedLanguages, 15> kFlagOrder = [] {
    std::array<SupportedLanguages, 15> out{};
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        out[i] = kLanguages[i].value;
    return out;
}();

std::optional<int> FlagPosition(SupportedLanguages language) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].value == language)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string_view SupportedLanguageName(SupportedLanguages language) {
    const auto at = FlagPosition(language);
    // The position doubles as the row index: German is value 15, position 3, and row 3 holds its
    // name.
    return at ? kLanguages[static_cast<std::size_t>(*at)].name : "?";
}

// Compares the text, not the pointers, because name is a string_view. Case counts, so "french"
// finds nothing.
std::optional<SupportedLanguages> SupportedLanguageFromName(std::string_view name) {
    for (const LanguageEntry& e : kLanguages)
        if (e.name == name)
            return e.value;
    return std::nullopt;
}

std::vector<engine::LocalizationLanguage> LocalizationLanguages() {
    std::vector<engine::LocalizationLanguage> out;
    for (const LanguageEntry& e : kLanguages)
        out.push_back({static_cast<int>(e.value), e.name, e.code});
    return out;
}

// The numbers follow from the order of joining: the WordIDs take 0 to 84, the 37 menu words 85 to
// 121, and the kit's words start at 122. Putting another list first would make Word() fetch the
// wrong texts.
std::vector<std::string> GameWordNames() {
    std::vector<std::string> out(kWordNames.begin(), kWordNames.end());
    out.insert(out.end(), kMenuWordNames.begin(), kMenuWordNames.end());
    const std::vector<std::string>& kit = engine::kitWordNames();
    out.insert(out.end(), kit.begin(), kit.end());
    return out;
}

bool LoadGameWords(engine::World& world) {
    engine::Localization& kit = world.service<engine::Localization>();
    std::string error;
    // The caller learns only that loading failed; the reason in error goes to the log.
    if (kit.load(WordTable(), GameWordNames(), LocalizationLanguages(), error))
        return true;
    world.log().error("The word table cannot be used: " + error);
    return false;
}

std::string Word(engine::World& world, WordIDs id) {
    return world.service<engine::Localization>().text(static_cast<int>(id));
}
