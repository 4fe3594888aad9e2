#pragma once
// Immediate-mode interface drawing: components hand in a drawer that runs once a frame, after
// the late updates, and places labels for that frame only (diagnostic overlays such as a frame
// counter). The labels of the last pass stay readable without a window, for scripts and tests;
// the window draws them over everything else.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/ui/alignment.h"

namespace engine {

class Component;

/// A label's rectangle is in screen pixels from the top-left corner, y down.
struct GuiRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct GuiStyle {
    int fontSize = 14;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiLabel {
    GuiRect rect;
    std::string text;
    GuiStyle style;
};

/// Reach it with world.service<ImmediateGui>().
class ImmediateGui : public Service {
public:
    using Drawer = std::function<void(ImmediateGui&)>;
    using Service::Service;

    /// `draw` runs every frame while `owner` exists and is active and enabled.
    void addDrawer(Component& owner, Drawer draw);
    void label(GuiRect rect, std::string text, GuiStyle style = {});
    /// The labels of the last pass, in the order drawn.
    const std::vector<GuiLabel>& labels() const { return m_shown; }
    int screenWidth() const;
    int screenHeight() const;

    void lateFrameUpdate() override;

private:
    struct Entry {
        Ref<Component> owner;
        Drawer draw;
    };
    std::vector<Entry> m_drawers;
    std::vector<GuiLabel> m_building;
    std::vector<GuiLabel> m_shown;
};

} // namespace engine
