#pragma once
#include "platform/core/math.h"

namespace engine {

/// A component with a colour that animators may fade when its object has no renderer
/// (interface images and texts implement it beside Component).
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color c) = 0;
};

} // namespace engine
