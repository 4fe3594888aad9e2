#pragma once
// Tweens of interface properties, on the tween kit (platform/tween). Each dies with the
// component it drives.
#include <string>

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace engine {

class Graphic;
class RectTransform;
class ScrollRect;
class Text;

/// Moves the anchored position (canvas units).
Tween tweenAnchoredMove(RectTransform& rect, Vec2 end, float seconds);
Tween tweenSizeDelta(RectTransform& rect, Vec2 end, float seconds);
/// The colour of an image or a text.
Tween tweenColor(Graphic& graphic, Color end, float seconds);
/// Only the colour's alpha, 0 to 1.
Tween tweenFade(Graphic& graphic, float endAlpha, float seconds);
/// Types `text` into `target` over `seconds`: the text is emptied when the tween begins, then
/// its characters appear in order at an even rate (linear unless another curve is set), so
/// that at a fraction f of the time the first floor(f x n) of its n shown characters are
/// there. Rich-text tags are written whole, never letter by letter, and tags still open are
/// closed (see richTextPrefix); at the end the text is exactly `text`.
Tween tweenText(Text& target, std::string text, float seconds);
/// The scroll view's normalised positions (0 left / bottom, 1 right / top).
Tween tweenHorizontalScroll(ScrollRect& scroll, float end, float seconds);
Tween tweenVerticalScroll(ScrollRect& scroll, float end, float seconds);

} // namespace engine
