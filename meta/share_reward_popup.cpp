/*
 * Runs the share popup, whose countdown and share sheet answer through callbacks. Enabling it asks
 * for the countdown, and InitializationComplete turns the answer into the text and pictures on
 * show. A tap on share starts a routine that presses the countdown, takes the picture and opens
 * the share sheet; OnSuccess_ShareCallBack then pays and closes. Two small popups follow, one that
 * only goes back and one that quits the game.
 */
#include "meta/share_reward_popup.h"

#include <filesystem>

#include "meta/main_menu_navigation.h"
#include "meta/meta_audio.h"
#include "meta/reward_payments.h"
#include "meta/timed_reward.h"
#include "meta/word_ids.h"
#include "platform/core/folders.h"
#include "platform/core/world.h"
#include "platform/kits/timer_buttons.h"
#include "platform/os/url_opener.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/window/screenshot.h"

void ShareRewardPopup::onEnable() {
    InitializeTime();
    InitializeAdFill();
}

void ShareRewardPopup::InitializeTime() {
    InitializeCountdown(*this, shareRewardID);
}

void ShareRewardPopup::InitializeAdFill() {
    if (engine::Image* bar = adFillBar.get())
        bar->object().setActive(isAdAvailable);
    if (engine::Image* img = adAvailableImg.get())
        img->setSprite(adAvailableSprite[isAdAvailable ? 1 : 0]);
}

// Ignores the remaining time it is given and asks the timer service whether the time has expired,
// since the popup only distinguishes available from not.
void ShareRewardPopup::InitializationComplete(std::string) {
    isShareAvailable = world().service<engine::TimerButtons>().isTimeExpired(static_cast<int>(shareRewardID));
    InitializeShareFill();
}

void ShareRewardPopup::InitializeShareFill() {
    if (engine::Image* bar = shareFillBar.get())
        bar->object().setActive(isShareAvailable);
    if (engine::Text* t = shareAndEarnText.get())
        t->setText(Word(world(),
                        isShareAvailable ? WordIDs::InviteandEarnFreeCashID : WordIDs::InviteYourFriendsID));
    if (engine::Image* img = shareAvailableImg.get())
        img->setSprite(shareAvailableSprite[isShareAvailable ? 1 : 0]);
}

// Only an expired countdown is read again, which starts a new one when there is none; a press
// before that leaves the display as it is.
void ShareRewardPopup::ClickResult(bool timeExpired) {
    if (timeExpired)
        InitializeTime();
}

void ShareRewardPopup::OnClick_ShareAndInvite() {
    startRoutine(TakeScreenshotAndShare());
}

engine::Routine ShareRewardPopup::TakeScreenshotAndShare() {
    // Waits until the frame has been drawn, so that the capture holds a complete picture.
    co_await engine::endOfFrame();
    PressCountdown(*this, shareRewardID);
    const std::string picture =
        (std::filesystem::path(world().folders().temporaryCache) / kPictureName).string();
    std::string shared = picture;
    // A failed capture or write leaves no picture (or a stale one): share the words alone.
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, and a picture that does not
    // exist yet is no error.
    std::filesystem::remove(picture, ec);
    if (!engine::ensureFolder(world().folders().temporaryCache) ||
        !world().service<engine::Screenshot>().writePng(picture)) {
        world().log().error("ShareRewardPopup: no picture to share; sharing the text and the address alone");
        // The share request still goes out with an empty file path, so the player can share
        // without a picture.
        shared.clear();
    }
    // The share sheet can answer after the popup is gone; the callback then finds an empty
    // reference and does nothing, so no cash is paid.
    engine::Ref<ShareRewardPopup> self(this);
    world().service<engine::ShareSheet>().share(
        engine::ShareRequest{.filePath = shared, .subject = kSubject, .text = kText, .url = storePageUrl},
        [self](engine::ShareResult result, std::string target) {
            if (ShareRewardPopup* p = self.get())
                p->OnSuccess_ShareCallBack(result, std::move(target));
        });
}

// Results other than Shared pay nothing and leave the popup open. Payment does not depend on
// isShareAvailable.
void ShareRewardPopup::OnSuccess_ShareCallBack(engine::ShareResult shareResult, std::string) {
    if (shareResult != engine::ShareResult::Shared)
        return;
    MainMenuNavigation* nav = mainMenuManager.get();
    PayCash(world(), static_cast<float>(rewardCash), nav, "ShareRewardPopup");
    if (nav != nullptr)
        nav->OnClick_HandleBackMenu();
}

void ShareRewardPopup::OnClick_WatchAd() {
    PayCash(world(), static_cast<float>(rewardCash), mainMenuManager.get(), "ShareRewardPopup");
}

void ShareRewardPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}

void RateUsPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}

void ExitMenuPopup::OnClick_ExitGame() {
    PlayButtonClick();
    engine::quitApplication(world());
}
