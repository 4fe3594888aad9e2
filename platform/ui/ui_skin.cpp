/*
 * Dresses widgets in a skin that the world may or may not hold, and picks label colours by
 * contrast. skinButton joins the two: it applies the sprite if there is one, then derives the
 * label's colour from the button image's colour.
 */
#include "platform/ui/ui_skin.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/press_spring.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace engine {

float relativeLuminance(Color color) {
    // Undoes the sRGB curve, since the weights below apply to linear light; alpha plays no part.
    auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(color.r) + 0.7152f * lin(color.g) + 0.0722f * lin(color.b);
}

float contrastRatio(Color a, Color b) {
    const float la = relativeLuminance(a);
    const float lb = relativeLuminance(b);
    // The larger luminance goes on top, so argument order does not matter: black and white give
    // 1.05 / 0.05 = 21 either way.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color readableTextOn(Color background) {
    // Dark wins ties; on white it scores about 14 against 1.
    return contrastRatio(kSkinDarkText, background) >= contrastRatio(kSkinLightText, background)
               ? kSkinDarkText
               : kSkinLightText;
}

bool applySkinSprite(Image& image, std::string_view name) {
    Sprites& sprites = image.object().world().service<Sprites>();
    // Asked first because find() logs an error for an unknown name.
    if (!sprites.has(name))
        return false;
    image.setSprite(sprites.find(name));
    image.setType(ImageType::Sliced);
    return true;
}

void skinButton(Image& buttonImage) {
    Object& o = buttonImage.object();
    applySkinSprite(buttonImage, skin_sprite::kButton);
    if (o.getComponent<PressSpring>() == nullptr)
        o.addComponent<PressSpring>();
    if (Button* button = o.getComponent<Button>())
        button->setGreyWhenDisabled(true);
    if (Object* label = o.findChild("Label"))
        if (Text* text = label->getComponent<Text>()) {
            text->setBold(true);
            // Taken once from the current colour; recolouring the button later does not update the
            // label.
            text->setColor(readableTextOn(buttonImage.color()));
        }
}

} // namespace engine
