#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

class MainMenuManager;

// The farmer showroom in front of the main menu: shows one farmer model at a time, writes its
// name into the farmer-selection screen, and switches between the start-menu framing and the
// farmer-selection framing (which offers the drag area).
class FarmersStore : public engine::Component {
public:
    engine::Ref<MainMenuManager> mainMenuManager;
    /// The showroom's orbit camera; these rules do not drive it.
    engine::Ref<engine::Object> cameraOrbit;
    /// One display model per farmer, indexed like PlayerData.farmers.
    std::vector<engine::Ref<engine::Object>> farmerModels;
    /// Position of the displayed farmer.
    int currentIndex = 0;

    void onEnable() override;
    void start() override;

    void ChangeCameraFocusPoint(CameraFocus focusOn);
    void ShowFarmer();
    void ShowFarmer(int index);
    void NextFarmer();
    void PreviousFarmer();

    CameraFocus GetCurrentFocusPoint() const { return currentFocusPoint; }
    engine::Object* GetCurrentFarmer() const { return currentFarmer.get(); }

private:
    CameraFocus currentFocusPoint = CameraFocus::StartMenu;
    engine::Ref<engine::Object> currentFarmer;
};
