#pragma once
// The consent and advertising kits, as a phone's SDKs offer them, with a desktop backend that
// behaves like them and calls back on the main thread.
//
// Consent. The desktop's form is a root canvas of its own, kept across scene changes:
//   ConsentForm/Window/Title, ConsentForm/Window/Message
//   ConsentForm/Window/Agree     personalised ads
//   ConsentForm/Window/Decline   non-personalised ads (ads may still be requested)
// It is shown when no choice is stored ("ConsentChoice" in the stored preferences: "agree" or
// "decline"), and again whenever the game asks (showPrivacyOptionsForm, from the settings).
//
// Ads. Loads take kLoadSeconds of real time. A rewarded ad is a root canvas "RewardedAd" over
// everything, kept across scene changes, counting down kAdSeconds of real time in "Countdown";
// "Close" is always there; the reward is earned only when the countdown reaches 0. A loaded
// ad shows once: a second show of the same handle is refused.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class Object;

// ---- consent ----

struct ConsentError {
    std::string message;
};
using ConsentCallback = std::function<void(std::optional<ConsentError> error)>;

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

/// How the desktop backend answers, for scripted runs and tests ("consent ok|update-error|
/// form-error|no-ads"); set before the game asks.
enum class ConsentOutcome { Ok, UpdateError, FormError, NoAds };

/// Reach it with world.service<Consent>().
class Consent : public Service {
public:
    static constexpr const char* kChoiceKey = "ConsentChoice";
    static constexpr int kFormSortOrder = 1300;

    using Service::Service;

    /// Step 1: brings the consent information up to date; `done` runs on a later frame.
    void requestConsentInfoUpdate(ConsentRequestParameters parameters, ConsentCallback done);
    /// Step 2: shows the form when a choice is needed; `dismissed` runs when it is answered, or
    /// on the next frame when no form is needed.
    void loadAndShowConsentFormIfRequired(ConsentCallback dismissed);
    /// Step 3.
    bool canRequestAds() const;
    /// The player asked for ads made for them.
    bool personalized() const;
    /// Shows the form again so the player can change the choice (the settings' button).
    void showPrivacyOptionsForm(ConsentCallback dismissed);

    bool isFormShowing() const { return m_form.get() != nullptr; }
    Object* form() const { return m_form.get(); }
    /// The form's buttons.
    void agree();
    void decline();

    void setOutcome(ConsentOutcome outcome) { m_outcome = outcome; }
    ConsentOutcome outcome() const { return m_outcome; }

    void frameUpdate() override;

private:
    void showForm(ConsentCallback dismissed);
    void answer(const char* choice);

    ConsentOutcome m_outcome = ConsentOutcome::Ok;
    bool m_updated = false;
    Ref<Object> m_form;
    ConsentCallback m_formCallback;
    std::vector<std::function<void()>> m_due; // run on the next frame
};

// ---- ads ----

struct AdError {
    std::string message;
};

struct AdapterStatus {
    /// "Ready" or "NotReady".
    std::string initializationState;
    std::string description;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

struct AdRequest {
    std::vector<std::string> keywords;
    bool nonPersonalized = false;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addKeyword(std::string keyword) {
        m_request.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequestBuilder& setNonPersonalized(bool value) {
        m_request.nonPersonalized = value;
        return *this;
    }
    AdRequest build() const { return m_request; }

private:
    AdRequest m_request;
};

class Ads;

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

/// A loaded rewarded ad. It shows once.
class RewardedAdHandle : public std::enable_shared_from_this<RewardedAdHandle> {
public:
    Event<> onAdFullScreenContentOpened;
    Event<> onAdFullScreenContentClosed;

    /// Shows the ad; `earned` runs when the player has watched it to the end. False (an error
    /// in the log) when this ad was shown before.
    bool show(std::function<void(Reward)> earned);
    bool used() const { return m_used; }
    const std::string& adUnitId() const { return m_unitId; }

private:
    friend class Ads;
    Ads* m_ads = nullptr;
    std::string m_unitId;
    bool m_used = false;
};

using RewardedAdLoadCallback =
    std::function<void(std::shared_ptr<RewardedAdHandle> ad, std::optional<AdError> error)>;

/// How the desktop backend answers loads ("ads load ok|fail|empty"): the next loads succeed,
/// fail with an error, or end without an ad and without an error.
enum class AdLoadOutcome { Ok, Fail, Empty };

/// Reach it with world.service<Ads>().
class Ads : public Service {
public:
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kAdSeconds = 15.0f;
    static constexpr int kAdSortOrder = 1400;

    using Service::Service;

    /// `done` runs on a later frame with the adapters' states (none when initialisation fails).
    void initialize(std::function<void(std::optional<InitializationStatus>)> done);
    bool initialized() const { return m_initialized; }
    /// Loads a rewarded ad; `done` runs kLoadSeconds later. Before initialize() the load fails.
    void loadRewardedAd(std::string adUnitId, AdRequest request, RewardedAdLoadCallback done);

    void setLoadOutcome(AdLoadOutcome outcome) { m_loadOutcome = outcome; }
    /// Initialisation fails (none given back) when set.
    void setInitializationFails(bool fails) { m_initFails = fails; }

    bool isShowing() const { return m_adView.get() != nullptr; }
    Object* adView() const { return m_adView.get(); }
    /// The ad's "Close" button.
    void closeAd();
    /// Seconds left in the ad being shown.
    float secondsLeft() const { return m_left; }
    /// The request of the last load, for checks.
    const AdRequest& lastRequest() const { return m_lastRequest; }

    void frameUpdate() override;

private:
    friend class RewardedAdHandle;
    bool show(RewardedAdHandle& ad, std::function<void(Reward)> earned);
    void refreshCountdown();

    struct PendingLoad {
        double due;
        std::string unitId;
        RewardedAdLoadCallback done;
    };
    std::vector<PendingLoad> m_loads;
    std::function<void(std::optional<InitializationStatus>)> m_initDone;
    bool m_initialized = false;
    bool m_initFails = false;
    AdLoadOutcome m_loadOutcome = AdLoadOutcome::Ok;
    AdRequest m_lastRequest;

    Ref<Object> m_adView;
    std::shared_ptr<RewardedAdHandle> m_showing;
    std::function<void(Reward)> m_earned;
    float m_left = 0.0f;
    bool m_earnedGiven = false;
};

} // namespace engine
