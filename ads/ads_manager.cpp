/*
 * Drives rewarded ads through a chain of callbacks: start asks for a consent update, its answer
 * leads to the consent form, the form's answer to initialisation, and that to the first load. An
 * error at one of these steps is logged and ends the chain there. The callbacks hold an
 * engine::Ref and test it before use, since an answer may come after the component is gone. From
 * then on each show request schedules a further load, and the ad's opened and closed events keep
 * m_showing, the paused sounds and the one-show listeners in step.
 */
#include "ads/ads_manager.h"

#include "platform/core/world.h"

void AdsManager::awake() {
    engine::claimSingleton(instance, *this);
}

void AdsManager::start() {
    // A component that did not win the claim in awake must not start a second consent chain.
    if (instance.get() != this)
        return;
    engine::Ref<AdsManager> self(this);
    world().service<engine::Consent>().requestConsentInfoUpdate(
        engine::ConsentRequestParameters{.tagForUnderAgeOfConsent = false},
        [self](std::optional<engine::ConsentError> error) {
            if (AdsManager* m = self.get())
                m->OnConsentInfoUpdated(std::move(error));
        });
}

void AdsManager::OnConsentInfoUpdated(std::optional<engine::ConsentError> error) {
    if (error) {
        world().log().error(error->message);
        return;
    }
    engine::Ref<AdsManager> self(this);
    world().service<engine::Consent>().loadAndShowConsentFormIfRequired(
        [self](std::optional<engine::ConsentError> formError) {
            if (AdsManager* m = self.get())
                m->onFormDismissed(std::move(formError));
        });
}

void AdsManager::onFormDismissed(std::optional<engine::ConsentError> error) {
    if (error) {
        world().log().error(error->message);
        return;
    }
    // A form that ends without an error does not by itself permit ads, so the consent service is
    // asked before anything is initialised.
    if (!world().service<engine::Consent>().canRequestAds())
        return;
    world().log().info("Google Mobile Ads Initializing.");
    engine::Ref<AdsManager> self(this);
    world().service<engine::Ads>().initialize([self](std::optional<engine::InitializationStatus> status) {
        AdsManager* m = self.get();
        if (m == nullptr)
            return;
        if (!status) {
            m->world().log().error("Google Mobile Ads initialization failed.");
            return;
        }
        for (const auto& [name, adapter] : status->adapters)
            m->world().log().info("Adapter " + name + " is " + adapter.initializationState);
        m->world().log().info("Google Mobile Ads initialization complete.");
        m->RequestAndLoadRewardedAd();
    });
}

engine::AdRequest AdsManager::CreateAdRequest() const {
    return engine::AdRequestBuilder()
        .addKeyword(kRequestKeyword)
        .setNonPersonalized(!world().service<engine::Consent>().personalized())
        .build();
}

void AdsManager::RequestAndLoadRewardedAd() {
    engine::Ref<AdsManager> self(this);
    world().service<engine::Ads>().loadRewardedAd(
        RewardedAdId, CreateAdRequest(),
        [self](std::shared_ptr<engine::RewardedAdHandle> ad, std::optional<engine::AdError> error) {
            AdsManager* m = self.get();
            if (m == nullptr)
                return;
            if (error) {
                m->world().log().info(m->RewardedAdId +
                                      "Rewarded ad failed to load with error: " + error->message);
                return;
            }
            if (ad == nullptr) {
                m->world().log().info("Rewarded ad failed to load.");
                return;
            }
            m->world().log().info("Rewarded ad loaded.");
            // The listeners below belong to this handle, so they are added again for each ad that
            // loads.
            m->rewardedAd = ad;
            ad->onAdFullScreenContentOpened.add([self] {
                if (AdsManager* a = self.get())
                    a->onAdOpened();
            });
            ad->onAdFullScreenContentClosed.add([self] {
                if (AdsManager* a = self.get())
                    a->onAdClosed();
            });
        });
}

void AdsManager::ShowRewardedAd() {
    ShowRewardedAd(nullptr);
}

bool AdsManager::ShowRewardedAd(std::function<void()> grant) {
    bool shown = false;
    // An ad on the screen blocks a second show even if a fresh one has loaded meanwhile.
    if (HasAdReady() && !m_showing) {
        engine::ListenerId once;
        // The grant joins the event before show is called, so a reward raised during that call
        // still reaches it. An empty grant leaves `once` unset, and both branches below then do
        // nothing.
        if (grant)
            once = OnUserEarnedRewardEvent.add(std::move(grant));
        engine::Ref<AdsManager> self(this);
        shown = rewardedAd->show([self](engine::Reward) {
            if (AdsManager* m = self.get())
                m->OnUserEarnedRewardEvent.raise();
        });
        // After a successful show the id waits in m_oneShow until onAdClosed removes it. After a
        // refused show it is removed at once, otherwise a later ad would pay this caller too.
        if (shown && once)
            m_oneShow.push_back(once);
        else if (once)
            OnUserEarnedRewardEvent.remove(once);
    }
    if (!shown)
        world().log().info("not show RewardedA ad");
    // Scheduled whether or not an ad was shown, which also gives a failed load its next try: a
    // request at 10 s loads at 12 s.
    invoke<&AdsManager::RequestAndLoadRewardedAd>(kReloadSeconds);
    return shown;
}

void AdsManager::onAdOpened() {
    world().log().info("Rewarded ad opening.");
    m_showing = true;
    for (engine::AudioSource* source : world().findObjectsOfType<engine::AudioSource>(true))
        if (source->isPlaying()) {
            // Only sources playing now are paused and remembered, so onAdClosed does not wake one
            // that was already silent.
            source->pause();
            m_paused.emplace_back(source);
        }
}

void AdsManager::onAdClosed() {
    world().log().info("Rewarded ad closed.");
    m_showing = false;
    for (engine::ListenerId id : m_oneShow)
        OnUserEarnedRewardEvent.remove(id);
    m_oneShow.clear();
    // A source may have been destroyed while the ad was up, hence the test of each reference.
    for (const engine::Ref<engine::AudioSource>& source : m_paused)
        if (engine::AudioSource* s = source.get())
            s->unPause();
    m_paused.clear();
}
