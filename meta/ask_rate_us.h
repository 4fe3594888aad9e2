#pragma once
#include <string>

#include "platform/core/component.h"

/// The rating prompt's two answers (rate now, or close). Either one records that the prompt
/// was answered (PlayerData.rateUS = 3, which keeps the level-complete screen from offering it
/// again), saves the record at once and hides the prompt's object.
class AskRateUs : public engine::Component {
public:
    static constexpr int kAnswered = 3;

    /// The app's page in the platform's store (configuration).
    std::string storePageUrl;

    void OpenLink();
    void CloseRateUs();

private:
    void answered();
};
