/*
 * Sets game time to normal speed, then starts the delayed load and the music; a time scale left at
 * 0 would hold up the delay, which counts game time.
 */
#include "menus/splash_menu_manager.h"

#include "menus/menu_audio.h"
#include "platform/core/world.h"

void SplashMenuManager::awake() {
    world().time().setTimeScale(1.0f);
    startRoutine(RunLoadingRoutine(world(), menuLevelName, true, delayInLoading,
                                   {loadingMenu, loadingSlider, loadingProgressText},
                                   LoadingCompletion::AtLeastNineTenths, ao));
    PlayMenuMusic();
}
