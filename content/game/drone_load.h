#pragma once
// The load a task zone shows under the drone (its carried object 1): the seed sack over a
// sowing zone, a sapling over the orchard's, a melon over a melon pickup. One object stands for
// all of them, so the level tells it which work is at hand.
#include <string_view>

#include "platform/core/component.h"
#include "state/enums.h"

class DroneLoad : public engine::Component {
public:
    static constexpr std::string_view kSeed = "Seed";
    static constexpr std::string_view kSapling = "Sapling";
    static constexpr std::string_view kMelon = "Melon";

    /// The look a zone of `type` hands the drone; empty for work that carries nothing.
    static std::string_view lookOf(TaskType type);

    /// Shows the child look for the work of `type` and hides the others; work that carries
    /// nothing leaves the look as it is.
    void Show(TaskType type);
    /// The name of the look shown, or empty when none is.
    std::string_view Shown() const;
};
