#include "meta/meta_operations.h"

#include "meta/analytics_reporter.h"
#include "meta/ask_rate_us.h"
#include "meta/audio_manager.h"
#include "platform/core/operations.h"

void registerMetaOperations() {
    engine::OperationRegistry& r = engine::OperationRegistry::global();
    r.add("AudioManager", "Play_MenuBackgroundMusic", &AudioManager::Play_MenuBackgroundMusic);
    r.add("AudioManager", "Play_BackgroundMusic", &AudioManager::Play_BackgroundMusic);
    r.add("AudioManager", "Stop_BackgroundMusic", &AudioManager::Stop_BackgroundMusic);
    r.add("AudioManager", "Play_ClickButtonSound", &AudioManager::Play_ClickButtonSound);
    r.add("AnalyticsReporter", "AddSecondaryEvent", &AnalyticsReporter::AddSecondaryEvent);
    r.add("AskRateUs", "OpenLink", &AskRateUs::OpenLink);
    r.add("AskRateUs", "CloseRateUs", &AskRateUs::CloseRateUs);
}
