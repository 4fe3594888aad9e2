#pragma once
#include "platform/core/service.h"

namespace engine {

/// The screen the game draws on: its size in pixels, which the interface layout and the
/// cameras read. Headless it is 1280 x 720 unless told otherwise; the window sets it.
class Display : public Service {
public:
    using Service::Service;
    int width() const { return m_width; }
    int height() const { return m_height; }
    float aspect() const {
        return m_height > 0 ? static_cast<float>(m_width) / static_cast<float>(m_height) : 1.0f;
    }
    /// Pixels per inch, for touch target sizes; 96 on the desktop.
    float dpi() const { return m_dpi; }
    /// Sizes below 1 pixel are refused (kept as they were).
    void setSize(int width, int height);
    void setDpi(float dpi);

private:
    int m_width = 1280;
    int m_height = 720;
    float m_dpi = 96.0f;
};

} // namespace engine
