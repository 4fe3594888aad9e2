#pragma once
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}

// A crop field: its descendants tagged "Crops" are its plants. It counts the plants cut and
// shows the share cut in the HUD's info popup; the field cut whole wins the level, or, where
// the level's work goes on after it (the load to unload), says so by `onFull`.
class CropCollection : public engine::Component {
public:
    static constexpr std::string_view kCropsTag = "Crops";
    /// Below this share of the field left standing, the minimap marks each plant still there.
    static constexpr float kMarkRemainingBelow = 0.05f;

    /// Every descendant tagged "Crops", gathered when the field starts.
    std::vector<engine::Ref<engine::Object>> crops;
    /// Plants still standing.
    float CropQuantity = 0.0f;
    /// The last share cut, rounded (0 at start).
    int cropPercentage = 0;
    /// False where the level goes on once the field is full: the vehicle keeps its engine and
    /// `onFull` is raised, once, instead of the win.
    bool winsLevel = true;
    engine::Event<> onFull;

    /// Gathers the plants.
    void start() override;

    /// Recomputes and shows the share cut; at 100 % the field is full and the level won.
    void CropPercentage();
    /// Appends every descendant of `parent` tagged `_tag`, depth first, each child before its
    /// own children.
    void GetChildObject(engine::Transform& parent, std::string_view _tag);
    /// A plant of this field was cut: one less standing (and off the minimap).
    void CropCut(engine::Object& crop);

    float CropPercentageFloat() const { return cropPercentageFloat; }
    /// Plants still standing are marked on the minimap.
    bool RemainingMarked() const { return remainingMarked; }

private:
    void MarkRemaining();

    float F1 = 0.0f;
    float F2 = 0.0f;
    float cropPercentageFloat = 0.0f;
    bool remainingMarked = false;
    bool fullSaid = false;
};

/// `value` rounded to the nearest integer, halves to the even neighbour.
int RoundHalfToEven(float value);
