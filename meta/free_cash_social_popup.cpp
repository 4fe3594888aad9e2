/*
 * Pays cash for visits to social pages, once for each page. visit marks the page as taken in the
 * player record, saves and opens the address; the payment waits in isRewardPending until
 * onApplicationFocus sees the game regain focus. Initilize draws the rows from the same flags, so
 * it runs at every enabling and again after a first visit.
 */
#include "meta/free_cash_social_popup.h"

#include "meta/main_menu_navigation.h"
#include "meta/reward_payments.h"
#include "meta/word_ids.h"
#include "platform/core/world.h"
#include "platform/os/url_opener.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "state/player_data.h"

// Returns a reference into the record, so the caller can both test and set the flag.
// CompanyLinkedIn takes the default branch, which also gives every path a return value.
bool& FreeCashSocialPopup::flag(PlayerData& data, Entry entry) {
    switch (entry) {
    case CompanyYoutube:
        return data.isCompanyYoutubeClicked;
    case CompanyFacebook:
        return data.isCompanyFacebookClicked;
    case CompanyInstagram:
        return data.isCompanyInstagaramClicked;
    case GameInstagram:
        return data.isGameInstagaramClicked;
    case CompanyTwitter:
        return data.isCompanyTwitterClicked;
    default:
        return data.isCompanyLinkedInClicked;
    }
}

void FreeCashSocialPopup::onEnable() {
    Initilize();
    if (engine::ScrollRect* s = scrollRect.get())
        s->setVerticalNormalizedPosition(1.0f);
}

void FreeCashSocialPopup::Initilize() {
    PlayerData* data = LiveRecord(world(), "FreeCashSocialPopup");
    if (data == nullptr)
        return;
    const std::string caption = Word(world(), WordIDs::EarnID) + " " + std::to_string(data->socialReward) +
                                " " + Word(world(), WordIDs::CashID);
    // The order must match Entry, because the loop below uses the entry's value as the index. The
    // watch-ad caption comes last, at index 6, beyond the entries: it gets the text but is not
    // hidden with a taken page.
    const std::array<engine::Ref<engine::Text>*, 7> captions{
        &companyYoutubeReward, &companyFacebookReward, &companyInstagramReward, &gameInstagramReward,
        &companyTwitterReward, &companyLinkedInReward, &watchAdReward};
    for (engine::Ref<engine::Text>* c : captions)
        if (engine::Text* t = c->get())
            t->setText(caption);
    const std::array<engine::Ref<engine::Object>*, 6> icons{
        &companyYoutubeRewardCashIcon, &companyFacebookRewardCashIcon, &companyInstagramRewardCashIcon,
        &gameInstagramRewardCashIcon,  &companyTwitterRewardCashIcon,  &companyLinkedInRewardCashIcon};
    for (int e = CompanyYoutube; e <= CompanyLinkedIn; ++e) {
        const bool shown = !flag(*data, static_cast<Entry>(e));
        if (engine::Text* t = captions[static_cast<std::size_t>(e)]->get())
            t->object().setActive(shown);
        if (engine::Object* o = icons[static_cast<std::size_t>(e)]->get())
            o->setActive(shown);
    }
}

void FreeCashSocialPopup::visit(Entry entry) {
    PlayerData* data = LiveRecord(world(), "FreeCashSocialPopup");
    if (data != nullptr) {
        bool& taken = flag(*data, entry);
        if (taken) {
            isRewardPending = false;
        } else {
            // Marked and saved before the page opens, so the entry stays taken even if the game
            // ends while the player is away.
            taken = true;
            isRewardPending = true;
            SaveRecord(world());
            Initilize();
        }
    }
    // Reached in every case: a page already taken, or a scene without a record, still opens the
    // page but sets up no reward.
    world().service<engine::UrlOpener>().open(pageUrls[static_cast<std::size_t>(entry)]);
}

void FreeCashSocialPopup::onApplicationFocus(bool hasFocus) {
    if (!hasFocus || !isRewardPending)
        return;
    // Cleared before paying, so the next return of the focus does not pay the same visit again.
    isRewardPending = false;
    PayCash(world(), static_cast<float>(rewardCash), mainMenuManager.get(), "FreeCashSocialPopup");
}

void FreeCashSocialPopup::OnClick_CompanyYoutube() {
    visit(CompanyYoutube);
}
void FreeCashSocialPopup::OnClick_CompanyFacebook() {
    visit(CompanyFacebook);
}
void FreeCashSocialPopup::OnClick_CompanyInstagram() {
    visit(CompanyInstagram);
}
void FreeCashSocialPopup::OnClick_CompanyTwitter() {
    visit(CompanyTwitter);
}
void FreeCashSocialPopup::OnClick_CompanyLinkedIn() {
    visit(CompanyLinkedIn);
}
void FreeCashSocialPopup::OnClick_GameInstagram() {
    visit(GameInstagram);
}

void FreeCashSocialPopup::OnClick_WatchAd() {
    PayCash(world(), static_cast<float>(rewardCash), mainMenuManager.get(), "FreeCashSocialPopup");
}

void FreeCashSocialPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}
