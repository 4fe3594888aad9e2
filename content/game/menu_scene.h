#pragma once

namespace engine {
class World;
}

namespace content {

/// The main-menu scene "Menu". Object paths (from the root objects "Canvas" and "Showroom"):
///   Canvas                                   the navigator (MainMenuManager)
///   Canvas/MobileDrag                        the showroom's drag area, beneath the screens
///   Canvas/Screens/StartMenu                 FarmerSelectionButton, MapSelectionButton,
///                                            DailyRewardButton, GiftButton, LuckySpinButton
///                                            (/LuckySpinBadge), ShareButton, FreeCashButton,
///                                            RateUsButton, CrossPromotionButton
///   Canvas/Screens/FarmerSelection           PreviousButton, NextButton, SelectButton,
///                                            FarmerName, FarmerButtons/FarmerButton<i>
///   Canvas/Screens/MapSelection              PreviousButton, NextButton, SelectButton,
///                                            UnlockButton(/Price), LockedIcon, MapImage,
///                                            MapName, MapDescription, Dots/Dot<i>
///   Canvas/Screens/LevelSelection            LevelImage, LevelDescription, PlayButton,
///                                            LockedButton, LevelScroll/Content/Level<n>
///                                            (n from 1; children Frame, Caption, Lock)
///   Canvas/TopBar                            BackButton, CashText, MoreGamesButton,
///                                            SettingsButton
///   Canvas/Popups/<Name>Popup                SettingsPopup, DailyRewardPopup, GiftPopup,
///                                            LuckySpinPopup, FreeCashSocialPopup,
///                                            ShareRewardPopup, RewardCollectorPopup,
///                                            RateUsPopup; each Window/Title, Window/CloseButton
///   Canvas/ExitPopup                         Window/QuitButton, Window/CancelButton
///   Canvas/LoadingMenu                       LoadingSlider, LoadingProgressText
///   Showroom                                 the farmer showroom (FarmersStore): ShowroomCamera,
///                                            Sun, Floor, Focus StartMenu, Focus FarmerSelection,
///                                            Farmers/Farmer<n> (n from 1)
void buildMenuScene(engine::World& world);

} // namespace content
