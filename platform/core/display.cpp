/*
 * Stores only positive screen sizes and densities; other input leaves the previous values in
 * place.
 */
#include "platform/core/display.h"

#include "platform/core/world.h"

namespace engine {

void Display::setSize(int width, int height) {
    if (width < 1 || height < 1) {
        world().log().error("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                            " refused");
        return;
    }
    m_width = width;
    m_height = height;
}

void Display::setDpi(float dpi) {
    // The negated test also refuses NaN.
    if (!(dpi > 0.0f))
        return;
    m_dpi = dpi;
}

} // namespace engine
