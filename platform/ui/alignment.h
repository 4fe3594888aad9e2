#pragma once

namespace engine {

/// Where content sits in a rectangle: texts in theirs, children in a layout group's.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

} // namespace engine
