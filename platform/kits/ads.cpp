/*
 * Answers consent questions and rewarded-ad requests on the desktop through two services that
 * queue their results and deliver them from frameUpdate. The consent side needs a successful
 * information update before it shows a required form, then stores the answer in the preferences,
 * where the permission checks read it. The ad side turns a due load into a shared handle, and
 * showing that handle hands control to a popup and countdown held by the service. One ad can be on
 * screen at a time, and closing it releases the handle and drops the reward callback.
 */
#include "platform/kits/ads.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/kit_popup.h"
#include "platform/kits/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace engine {

namespace {
const Color kAgree{0.36f, 0.72f, 0.26f, 1.0f};
const Color kDecline{0.7f, 0.7f, 0.7f, 1.0f};
const Color kClose{0.8f, 0.3f, 0.25f, 1.0f};
} // namespace

// ---- consent ----

void Consent::requestConsentInfoUpdate(ConsentRequestParameters, ConsentCallback done) {
    // The outcome is read when the queued function runs, so a setOutcome made after this call but
    // before the next frameUpdate still counts.
    m_due.push_back([this, done = std::move(done)] {
        if (m_outcome == ConsentOutcome::UpdateError) {
            if (done)
                done(ConsentError{"Consent information could not be brought up to date (no connection)"});
            return;
        }
        m_updated = true;
        if (done)
            done(std::nullopt);
    });
}

// The form error is tested before the stored choice, so it is reported even to a player who has
// already answered.
void Consent::loadAndShowConsentFormIfRequired(ConsentCallback dismissed) {
    if (m_outcome == ConsentOutcome::FormError) {
        m_due.push_back([dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed(ConsentError{"The consent form could not be loaded"});
        });
        return;
    }
    // Without a completed update no form appears and the callback gets no error, so callers must
    // still ask canRequestAds afterwards.
    if (!m_updated || world().preferences().hasKey(kChoiceKey)) {
        m_due.push_back([dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed(std::nullopt);
        });
        return;
    }
    showForm(std::move(dismissed));
}

// Skips the checks of loadAndShowConsentFormIfRequired, so the form opens even when a choice is
// stored.
void Consent::showPrivacyOptionsForm(ConsentCallback dismissed) {
    showForm(std::move(dismissed));
}

// Declining also stores a choice, so it permits requests; it is personalized that tells the two
// answers apart.
bool Consent::canRequestAds() const {
    return m_updated && m_outcome != ConsentOutcome::NoAds && world().preferences().hasKey(kChoiceKey);
}

bool Consent::personalized() const {
    return world().preferences().getString(kChoiceKey) == "agree";
}

void Consent::showForm(ConsentCallback dismissed) {
    if (Object* old = m_form.get())
        world().destroy(*old);
    m_formCallback = std::move(dismissed);
    Object& window = buildKitPopup(world(), "ConsentForm", kFormSortOrder, {720, 440});
    Object& root = *window.parentObject();
    world().keepAcrossScenes(root);
    m_form = Ref<Object>(root);
    localizeKitText(addKitLabel(window, "Title", "Your privacy",
                                RectSpec{.anchoredPosition = {0, 170}, .sizeDelta = {640, 60}}, 36),
                    kitword::kYourPrivacy);
    localizeKitText(addKitLabel(window, "Message",
                                "Free rewards come from short videos. Agree to see ads picked for you, or "
                                "decline to see ads that are not.",
                                RectSpec{.anchoredPosition = {0, 60}, .sizeDelta = {640, 140}}, 24),
                    kitword::kConsentMessage);
    localizeKitCaption(addKitButton(window, "Agree", "Agree",
                                    RectSpec{.anchoredPosition = {-150, -140}, .sizeDelta = {240, 70}},
                                    kAgree, [this] { agree(); }),
                       kitword::kAgree);
    localizeKitCaption(addKitButton(window, "Decline", "Decline",
                                    RectSpec{.anchoredPosition = {150, -140}, .sizeDelta = {240, 70}},
                                    kDecline, [this] { decline(); }),
                       kitword::kDecline);
}

void Consent::agree() {
    answer("agree");
}

void Consent::decline() {
    answer("decline");
}

// Destruction waits for the end of the frame, so a second button press in the same frame can still
// arrive. Resetting the form reference makes that press return at the first check, and the
// callback runs once.
void Consent::answer(const char* choice) {
    if (m_form.get() == nullptr)
        return;
    std::optional<ConsentError> error;
    if (!world().preferences().setString(kChoiceKey, choice))
        error = ConsentError{"The consent choice could not be stored"};
    world().destroy(*m_form);
    m_form.reset();
    // The member is emptied before the call so that the callback may open a new form, whose own
    // callback must not be overwritten here.
    ConsentCallback callback = std::move(m_formCallback);
    m_formCallback = nullptr;
    if (callback)
        callback(error);
}

void Consent::frameUpdate() {
    std::vector<std::function<void()>> due;
    // Swapping the queue out lets a callback queue more work without changing the vector being
    // walked; the new work runs on the next frame.
    due.swap(m_due);
    for (auto& fn : due)
        fn();
}

// ---- ads ----

bool RewardedAdHandle::show(std::function<void(Reward)> earned) {
    if (m_ads == nullptr)
        return false;
    return m_ads->show(*this, std::move(earned));
}

void Ads::initialize(std::function<void(std::optional<InitializationStatus>)> done) {
    m_initDone = std::move(done);
}

void Ads::loadRewardedAd(std::string adUnitId, AdRequest request, RewardedAdLoadCallback done) {
    m_lastRequest = std::move(request);
    // Unscaled time keeps loads moving when game time is slowed or paused: a load asked for at
    // 10.0 is due at 11.0.
    m_loads.push_back({world().time().unscaledTime() + kLoadSeconds, std::move(adUnitId), std::move(done)});
}

bool Ads::show(RewardedAdHandle& ad, std::function<void(Reward)> earned) {
    if (ad.m_used) {
        world().log().error("Rewarded ad " + ad.m_unitId + ": this ad was shown already; load another");
        return false;
    }
    // This refusal comes before the ad is marked used, so the same handle can be shown once the
    // screen is free.
    if (isShowing()) {
        world().log().error("Rewarded ad " + ad.m_unitId + ": another ad is on the screen");
        return false;
    }
    ad.m_used = true;
    // Keeps the ad alive while it is on screen even if the game drops its handle. It requires a
    // handle owned by a shared_ptr, as frameUpdate creates them.
    m_showing = ad.shared_from_this();
    m_earned = std::move(earned);
    m_left = kAdSeconds;
    m_earnedGiven = false;
    Object& window = buildKitPopup(world(), "RewardedAd", kAdSortOrder, {1280, 720});
    Object& root = *window.parentObject();
    world().keepAcrossScenes(root);
    m_adView = Ref<Object>(root);
    localizeKitText(addKitLabel(window, "Title", "Advertisement",
                                RectSpec{.anchoredPosition = {0, 200}, .sizeDelta = {800, 80}}, 48),
                    kitword::kAdvertisement);
    addKitLabel(window, "Countdown", "", RectSpec{.anchoredPosition = {0, 0}, .sizeDelta = {600, 120}}, 96);
    addKitButton(window, "Close", "X",
                 RectSpec{.anchorMin = {1, 1},
                          .anchorMax = {1, 1},
                          .pivot = {1, 1},
                          .anchoredPosition = {-20, -20},
                          .sizeDelta = {80, 80}},
                 kClose, [this] { closeAd(); });
    refreshCountdown();
    m_showing->onAdFullScreenContentOpened.raise();
    return true;
}

void Ads::refreshCountdown() {
    Object* view = m_adView.get();
    if (view == nullptr)
        return;
    if (Object* o = view->findChild("Window/Countdown"))
        if (Text* t = o->getComponent<Text>())
            t->setText(m_left > 0.0f ? std::to_string(static_cast<int>(std::ceil(m_left)))
                                     : kitWord(world(), kitword::kRewardEarned, "Reward earned"));
}

void Ads::closeAd() {
    if (Object* view = m_adView.get())
        world().destroy(*view);
    m_adView.reset();
    // Moving the handle to a local keeps it alive through the event, while the service already
    // counts as idle, so a closed handler may show another ad.
    std::shared_ptr<RewardedAdHandle> ad = std::move(m_showing);
    m_earned = nullptr;
    if (ad)
        ad->onAdFullScreenContentClosed.raise();
}

void Ads::frameUpdate() {
    if (m_initDone) {
        auto done = std::move(m_initDone);
        m_initDone = nullptr;
        if (m_initFails) {
            done(std::nullopt);
        } else {
            m_initialized = true;
            InitializationStatus status;
            status.adapters["DesktopAdapter"] = {"Ready", "ads shown in the game's own window"};
            done(status);
        }
    }
    const double now = world().time().unscaledTime();
    for (std::size_t i = 0; i < m_loads.size();) {
        if (m_loads[i].due > now + kTimeTolerance) {
            ++i;
            continue;
        }
        // The entry is moved out and erased before its callback runs, because the callback may
        // request another load and reallocate the vector. The index stays put, since the next
        // entry has slid into its place.
        PendingLoad load = std::move(m_loads[i]);
        m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
        // Initialisation and outcome are judged when the load falls due, so a load requested early
        // succeeds if initialisation finishes within its waiting time.
        if (!m_initialized) {
            load.done(nullptr, AdError{"the advertising SDK is not initialised"});
        } else if (m_loadOutcome == AdLoadOutcome::Fail) {
            load.done(nullptr, AdError{"No fill."});
        } else if (m_loadOutcome == AdLoadOutcome::Empty) {
            load.done(nullptr, std::nullopt);
        } else {
            auto ad = std::make_shared<RewardedAdHandle>();
            ad->m_ads = this;
            ad->m_unitId = load.unitId;
            load.done(ad, std::nullopt);
        }
    }
    if (m_adView.get() == nullptr) {
        if (m_showing) // removed by something else
            closeAd();
        return;
    }
    if (m_left > 0.0f) {
        // Clamped at zero: with 0.01 left and a frame of 0.02 the result is 0, which triggers the
        // reward. The view then stays until it is closed.
        m_left = std::max(0.0f, m_left - world().time().unscaledDeltaTime());
        refreshCountdown();
        if (m_left <= 0.0f && !m_earnedGiven && m_earned) {
            m_earnedGiven = true;
            // Calls a copy because the callback may close the ad, which clears m_earned while the
            // function would still be running.
            auto earned = m_earned;
            earned(Reward{});
        }
    }
}

} // namespace engine
