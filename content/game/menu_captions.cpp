/*
 * Ties fixed places in the menu to words of the game's table and writes those words onto the
 * menu's texts. One constant table of path and word pairs drives everything: the localising pass
 * walks it over a built canvas, and the accessor hands the same table to other code. The canvas
 * must be complete before the pass, since a text is looked up once and a missing one is only
 * logged.
 */
#include "content/game/menu_captions.h"

#include <string>

#include "content/game/menu_words.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace content {

namespace {

// Paths start below the canvas and must match the built objects' names exactly. A word may serve
// several places, as CloseID does, but each place needs its own row. The views point at string
// literals, so they stay valid for the whole run.
const std::vector<MenuCaptionWord> kCaptions{
    {"Screens/StartMenu/FarmerSelectionButton/Label", "FarmersID"},
    {"Screens/StartMenu/MapSelectionButton/Label", "PlayID"},
    {"Screens/StartMenu/DailyRewardButton/Label", "DailyID"},
    {"Screens/StartMenu/GiftButton/Label", "GiftID"},
    {"Screens/StartMenu/LuckySpinButton/Label", "SpinID"},
    {"Screens/StartMenu/ShareButton/Label", "ShareID"},
    {"Screens/StartMenu/FreeCashButton/Label", "FreeCashID"},
    {"Screens/StartMenu/CrossPromotionButton/Label", "MoreID"},
    {"Screens/FarmerSelection/SelectButton/Label", "SelectID"},
    {"Screens/FarmerSelection/SelectedButton/Label", "SelectedID"},
    {"Screens/FarmerSelection/DeclineText", "NotEnoughCashID"},
    {"Screens/MapSelection/SelectButton/Label", "SelectID"},
    {"Screens/MapSelection/UnlockButton/Label", "UnlockID"},
    {"Screens/LevelSelection/PlayButton/Label", "PlayID"},
    {"Screens/LevelSelection/LockedButton/Label", "LockedID"},
    {"TopBar/BackButton/Label", "BackID"},
    {"TopBar/MoreGamesButton/Label", "CrossPromoID"},
    // The top bar's button is narrow: a short word where the language's usual one is long.
    {"TopBar/SettingsButton/Label", "SettingsShortID"},
    {"Popups/SettingsPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/DailyRewardPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/GiftPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/GiftPopup/Window/WatchAdForGiftButton/Label", "WatchAdID"},
    {"Popups/LuckySpinPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/LuckySpinPopup/Window/WatchAdForLuckySpinButton/Label", "WatchAdID"},
    {"Popups/FreeCashSocialPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/FreeCashSocialPopup/Window/WatchAdButton/Label", "WatchAdID"},
    {"Popups/ShareRewardPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/ShareRewardPopup/Window/WatchAdButton/Label", "WatchAdID"},
    {"Popups/RewardCollectorPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/RateUsPopup/Window/CloseButton/Label", "CloseID"},
    {"Popups/RateUsPopup/Window/RateButton/Label", "RateNowID"},
    {"ExitPopup/Window/Message", "LeaveFarmID"},
    {"ExitPopup/Window/QuitButton/Label", "QuitID"},
    {"ExitPopup/Window/CancelButton/Label", "StayID"},
    {"LoadingMenu/Title", "LoadingID"},
};

} // namespace

// Returns the table itself, not a copy, so the reference can be kept.
const std::vector<MenuCaptionWord>& menuCaptionWords() {
    return kCaptions;
}

void localiseMenuCaptions(engine::Object& canvas) {
    for (const MenuCaptionWord& c : kCaptions) {
        engine::Object* o = canvas.findChild(c.path);
        // A missing object and an object without a Text end alike, as a null text.
        engine::Text* text = o != nullptr ? o->getComponent<engine::Text>() : nullptr;
        if (text == nullptr) {
            // Each bad row is logged with its full path and its word, and the loop goes on, so one
            // renamed button doesn't leave the captions after it untranslated.
            canvas.world().log().error("The menu has no caption \"" + canvas.name() + "/" +
                                       std::string(c.path) + "\" to show the word " + std::string(c.word));
            continue;
        }
        showWord(*text, c.word);
    }
}

} // namespace content
