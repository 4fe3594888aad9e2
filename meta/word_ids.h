#pragma once
// The game's localised vocabulary and its languages. The words' texts are the table
// content/localization/words.tsv, built into the game and handed to the localisation kit.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
struct LocalizationLanguage;
} // namespace engine

enum class WordIDs : std::int32_t {
    SettingsID = 0,
    InviteFriendsID = 1,
    FreeCashID = 2,
    RoutesID = 3,
    DailyRewardID = 4,
    GiftID = 5,
    ObjectivesID = 6,
    LuckySpinID = 7,
    CompanyID = 8,
    GarageID = 9,
    StoreID = 10,
    CrossPromoID = 11,
    SPECIALOFFERID = 12,
    SpecialOfferForyouID = 13,
    WatchAdandEarnFreeCash = 14,
    EarnID = 15,
    IdontWantID = 16,
    WelcomeID = 17,
    CreateCompanyID = 18,
    CreateID = 19,
    CompanyFormID = 20,
    CompanyLogoID = 21,
    ChooseID = 22,
    PlayerAvatarID = 23,
    CompanyNameID = 24,
    EntertextID = 25,
    PlayerNameID = 26,
    BackID = 27,
    BGMID = 28,
    SoundsID = 29,
    ControlsID = 30,
    ButtonsID = 31,
    MirrorsID = 32,
    LanguageID = 33,
    VolumeID = 34,
    SensitivityID = 35,
    QualityID = 36,
    LowID = 37,
    MediumID = 38,
    HighID = 39,
    ChangeControlsID = 40,
    ChangeLanguageID = 41,
    SteeringID = 42,
    TiltID = 43,
    DailyRewardBonusID = 44,
    ClaimID = 45,
    NextID = 46,
    WatchAdandEarnFreeSpinID = 47,
    SpinID = 48,
    FollowUSID = 49,
    VarnelYoutubeID = 50,
    SubcribeID = 51,
    VarnelFacebookID = 52,
    LikeID = 53,
    VarnelInstagramID = 54,
    FollowID = 55,
    MorvaneInstagramID = 56,
    VarnelTwitterID = 57,
    VarnelLinkedInID = 58,
    VideoID = 59,
    WatchAdID = 60,
    OkID = 61,
    ExitID = 62,
    LayoutID = 63,
    CurrentLanguageID = 64,
    CashID = 65,
    DayID = 66,
    BusID = 67,
    ClaimedID = 68,
    TryAgainID = 69,
    RegionID = 70,
    NextSpininID = 71,
    OptimumID = 72,
    MultiplayerModeID = 73,
    ComingSoonID = 74,
    CareerID = 75,
    SinglePlayerOfflineCareerModeID = 76,
    PlayID = 77,
    ChooseAvatarID = 78,
    ChooseCompanyLogoID = 79,
    InviteID = 80,
    ForFreeCashID = 81,
    InviteandEarnFreeCashID = 82,
    InviteYourFriendsID = 83,
    SaveID = 84,
};
inline constexpr int kWordCount = 85;

/// The word ids' names, by value.
extern const std::array<const char*, kWordCount> kWordNames;

/// Words of the menus and the level's HUD beyond the WordIDs, shown by name ("PrivacyID",
/// "RateUsID", ...); the table also holds the kits' own words (engine::kitWordNames). The kit
/// numbers them after the WordIDs, these first.
inline constexpr std::array<const char*, 37> kMenuWordNames{
    {"PrivacyID", "RateUsID", "FarmersID", "DailyID", "MoreID", "SelectID", "SelectedID", "NotEnoughCashID",
     "UnlockID", "LockedID", "CloseID", "RateNowID", "LeaveFarmID", "QuitID", "StayID", "LoadingID",
     "SettingsShortID",
     // The level's HUD.
     "ObjectiveID", "PausedID", "ResumeID", "SoundID", "CameraID", "RetryID", "MainMenuID", "LevelCompleteID",
     "RewardID", "CollectID", "LevelFailedID", "EnjoyingTheFarmID", "RateMessageID", "LaterID", "TapHintID",
     "TooHighID", "GasID", "BrakeID", "CutterID", "CutterHintID"}};
/// Every word the table holds, in the kit's order: the WordIDs by value, the menus' words,
/// the kits' words.
std::vector<std::string> GameWordNames();

/// The supported languages; the values are sparse and fixed.
enum class SupportedLanguages : std::int32_t {
    Arabic = 1,
    Chinese = 6,
    English = 10,
    French = 14,
    German = 15,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
    Turkish = 37,
    Ukrainian = 38,
    Hindi = 42,
};

/// The fifteen languages in flag order (the settings' flag buttons and flag pictures): English,
/// Chinese, French, German, Hindi, Indonesian, Spanish, Italian, Japanese, Korean, Arabic,
/// Portuguese, Russian, Turkish, Ukrainian.
extern const std::array<SupportedLanguages, 15> kFlagOrder;
/// A language's position in kFlagOrder, or nullopt for a value outside the fifteen.
std::optional<int> FlagPosition(SupportedLanguages language);
/// "French"; "?" outside the fifteen.
std::string_view SupportedLanguageName(SupportedLanguages language);
std::optional<SupportedLanguages> SupportedLanguageFromName(std::string_view name);

/// The kit's description of the fifteen (English first, the default).
std::vector<engine::LocalizationLanguage> LocalizationLanguages();
/// The words' table as it is built into the game.
std::string_view WordTable();

/// Hands the table to the world's localisation kit. False, with the faults in the log, when the
/// table does not hold every word in every language.
bool LoadGameWords(engine::World& world);

/// The word in the kit's current language.
std::string Word(engine::World& world, WordIDs id);
