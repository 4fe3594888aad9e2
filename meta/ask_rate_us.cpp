#include "meta/ask_rate_us.h"

#include "meta/meta_audio.h"
#include "platform/core/world.h"
#include "platform/kits/toast.h"
#include "platform/os/url_opener.h"
#include "state/player_data_controller.h"

void AskRateUs::OpenLink() {
    PlayButtonClick();
    if (!world().service<engine::UrlOpener>().open(storePageUrl))
        engine::showToast(world(), "Could not open the link");
    answered();
}

void AskRateUs::CloseRateUs() {
    PlayButtonClick();
    answered();
}

void AskRateUs::answered() {
    // Saved now rather than with a later save: a phone may end the game behind the store page.
    if (PlayerDataController* controller = PlayerDataController::instance.get()) {
        controller->playerData.rateUS = kAnswered;
        controller->Save();
    } else {
        world().log().error("AskRateUs on \"" + object().path() + "\" found no progress record to mark");
    }
    object().setActive(false);
}
