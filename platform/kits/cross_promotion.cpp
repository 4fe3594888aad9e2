/*
 * Keeps a checked list of games and runs one popup over it at a time. setGames() filters the list;
 * show() copies it, stores the callback and has build() make the canvas. Once open, the popup ends
 * through finish(), whether by a pick, the close button or removal from outside, and finish()
 * clears the popup's state before it calls back. The popup is held only by a Ref because it can
 * vanish with its scene, so frameUpdate() polls for that case.
 */
#include "platform/kits/cross_promotion.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/core/world.h"
#include "platform/kits/toast.h"
#include "platform/os/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"

namespace engine {

namespace {

constexpr float kWindowWidth = 560.0f;
constexpr float kRowHeight = 96.0f;
// The list begins 96 below the window's top, which leaves 104 beneath it; the close button takes
// 84 of those (64 high, 20 off the bottom edge). Changing the list's offset or the button means
// changing this too.
constexpr float kWindowChrome = 200.0f; // title above the list, close button below
constexpr float kMaxWindowHeight = 640.0f;

const Color kWindowColour{0.99f, 0.97f, 0.91f, 1.0f};
const Color kRowColour{1.0f, 0.86f, 0.45f, 1.0f};
const Color kCloseColour{0.74f, 0.2f, 0.14f, 1.0f};

/// A label in the colour that reads on `background`.
Text& addLabel(Object& parent, std::string name, std::string text, const RectSpec& layout, int size,
               TextAnchor alignment, Color background) {
    Object& o = createUiObject(parent, std::move(name), layout);
    Text& t = o.addComponent<Text>();
    t.setColor(readableTextOn(background));
    t.setBold(true);
    t.setRichText(false); // titles come from content and may hold '<'
    t.setText(std::move(text));
    t.setFontSize(size);
    t.setAlignment(alignment);
    t.setRaycastTarget(false);
    return t;
}

} // namespace

std::size_t CrossPromotion::setGames(std::vector<CrossPromotionGame> games) {
    // The old list goes even when every new entry is refused, so a bad list leaves no games rather
    // than the previous ones.
    m_games.clear();
    for (std::size_t i = 0; i < games.size(); ++i) {
        CrossPromotionGame& g = games[i];
        std::string why;
        if (g.title.empty()) {
            // The number is the entry's place in the list passed in, which differs from its place
            // in m_games once an earlier entry was left out.
            world().log().error("Cross promotion: game " + std::to_string(i) + " has no title; left out");
            continue;
        }
        if (!isWebAddress(g.storeUrl, &why)) {
            world().log().error("Cross promotion: the store address \"" + g.storeUrl + "\" of \"" + g.title +
                                "\" is refused (" + why + "); left out");
            continue;
        }
        m_games.push_back(std::move(g));
    }
    return m_games.size();
}

bool CrossPromotion::isShowing() const {
    return popup() != nullptr;
}

Object* CrossPromotion::popup() const {
    Object* o = m_popup.get();
    // An object already marked for removal counts as gone, though the Ref can still reach it, so
    // nothing acts on a popup that is on its way out.
    return o != nullptr && !o->pendingRemoval() ? o : nullptr;
}

void CrossPromotion::show(CrossPromotionCallback callback) {
    assert(callback && "show needs a callback");
    if (isShowing()) {
        // The refusal goes to the new caller's callback; m_callback still belongs to the open
        // popup and must not be replaced here.
        callback(false, std::string(kErrorAlreadyShowing));
        return;
    }
    if (m_games.empty()) {
        callback(false, std::string(kErrorNoGames));
        return;
    }
    m_callback = std::move(callback);
    // The popup works from its own copy: the rows refer to games by index, and a setGames() call
    // while it is open would otherwise make a row open another game's page.
    m_shown = m_games;
    build();
}

void CrossPromotion::build() {
    World& w = world();
    Object& root = createCanvas(w, "CrossPromotion");
    Canvas& canvas = *root.getComponent<Canvas>();
    canvas.setSortOrder(kPopupSortOrder);
    canvas.setScaleMode(CanvasScaleMode::Expand);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    m_popup = root.ref();

    Object& blocker = createUiObject(root, "Blocker", RectSpec::stretch());
    blocker.addComponent<Image>().setColor(Color{0.0f, 0.0f, 0.0f, 0.6f});

    // Three games ask for 288 units and get a window 488 high. Five would ask for 480, so the list
    // stops at 440 and the window at 640. The list is never empty here because show() refuses
    // that.
    const float listHeight =
        std::min(kRowHeight * static_cast<float>(m_shown.size()), kMaxWindowHeight - kWindowChrome);
    Object& window =
        createUiObject(root, "Window", RectSpec{.sizeDelta = {kWindowWidth, listHeight + kWindowChrome}});
    Image& windowImage = window.addComponent<Image>();
    windowImage.setColor(kWindowColour);
    applySkinSprite(windowImage, skin_sprite::kWindow);

    addLabel(window, "Title", "More Games",
             RectSpec{.anchorMin = {0.0f, 1.0f},
                      .anchorMax = {1.0f, 1.0f},
                      .pivot = {0.5f, 1.0f},
                      .anchoredPosition = {0.0f, -16.0f},
                      .sizeDelta = {-32.0f, 64.0f}},
             40, TextAnchor::MiddleCenter, kWindowColour);

    Object& list = createUiObject(window, "Games",
                                  RectSpec{.anchorMin = {0.0f, 1.0f},
                                           .anchorMax = {1.0f, 1.0f},
                                           .pivot = {0.5f, 1.0f},
                                           .anchoredPosition = {0.0f, -96.0f},
                                           .sizeDelta = {-48.0f, listHeight}});
    auto& group = list.addComponent<VerticalLayoutGroup>();
    group.setControlChildWidth(true);
    group.setControlChildHeight(true); // many games share the height instead of overflowing
    // The list's height counts no gaps: three rows in 288 units have 272 left between them after
    // two gaps.
    group.setSpacing(8.0f);

    Sprites& sprites = w.service<Sprites>();
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const CrossPromotionGame& game = m_shown[i];
        Object& row = createUiObject(list, "Game" + std::to_string(i));
        Image& rowImage = row.addComponent<Image>();
        rowImage.setColor(kRowColour);
        // Captures the index by value; it stays good because m_shown is left alone until finish()
        // clears it along with the popup.
        row.addComponent<Button>().onClick.add([this, i] { chooseGame(i); });

        Object& icon = createUiObject(row, "Icon",
                                      RectSpec{.anchorMin = {0.0f, 0.0f},
                                               .anchorMax = {0.0f, 1.0f},
                                               .pivot = {0.0f, 0.5f},
                                               .anchoredPosition = {8.0f, 0.0f},
                                               .sizeDelta = {72.0f, -16.0f}});
        Image& iconImage = icon.addComponent<Image>();
        iconImage.setPreserveAspect(true);
        iconImage.setRaycastTarget(false);
        // A sprite name that is not found costs the game only its icon: the problem is logged and
        // the row can still be picked.
        if (!game.iconSprite.empty()) {
            if (sprites.has(game.iconSprite))
                iconImage.setSprite(sprites.find(game.iconSprite));
            else
                w.log().error("Cross promotion: no sprite \"" + game.iconSprite + "\" for the icon of \"" +
                              game.title + "\"");
        }
        addLabel(row, "Label", game.title,
                 RectSpec{.anchorMin = {0.0f, 0.0f},
                          .anchorMax = {1.0f, 1.0f},
                          .pivot = {0.0f, 0.5f},
                          .anchoredPosition = {96.0f, 0.0f},
                          .sizeDelta = {-104.0f, 0.0f}},
                 28, TextAnchor::MiddleLeft, kRowColour);
        skinButton(rowImage);
    }

    Object& closeButton = createUiObject(window, "Close",
                                         RectSpec{.anchorMin = {0.5f, 0.0f},
                                                  .anchorMax = {0.5f, 0.0f},
                                                  .pivot = {0.5f, 0.0f},
                                                  .anchoredPosition = {0.0f, 20.0f},
                                                  .sizeDelta = {200.0f, 64.0f}});
    Image& closeImage = closeButton.addComponent<Image>();
    closeImage.setColor(kCloseColour);
    closeButton.addComponent<Button>().onClick.add([this] { close(); });
    addLabel(closeButton, "Label", "Close", RectSpec::stretch(), 28, TextAnchor::MiddleCenter, kCloseColour);
    skinButton(closeImage);
}

void CrossPromotion::chooseGame(std::size_t index) {
    // A click that arrives after the popup has ended is dropped here, before the index is checked
    // against an m_shown that finish() has emptied.
    if (!isShowing())
        return;
    assert(index < m_shown.size() && "chooseGame: no such game in the popup");
    // Repeats the assert's condition because asserts vanish when NDEBUG is defined, and an index
    // past the end would then read outside m_shown.
    if (index >= m_shown.size())
        return;
    // A copy, so the address does not depend on m_shown, which finish() empties.
    const std::string url = m_shown[index].storeUrl;
    if (openUrl(world(), url))
        finish(true, {});
    else {
        // The popup closes on failure as well, so the toast is what tells the player; the caller
        // gets the address in the error text.
        showToast(world(), "Could not open the link");
        finish(false, std::string(kErrorOpenFailed) + url);
    }
}

void CrossPromotion::close() {
    // Without a popup there is nothing to end, and a callback left waiting by an outside removal
    // is answered by frameUpdate() with its own reason.
    if (isShowing())
        finish(false, std::string(kErrorClosed));
}

void CrossPromotion::finish(bool clicked, std::string error) {
    // Null when something else has already removed the popup, so an object on its way out is not
    // destroyed again.
    if (Object* o = popup())
        world().destroy(*o);
    // Reset before the callback runs, so that isShowing() is false by then and a show() made from
    // inside the callback is accepted.
    m_popup.reset();
    m_shown.clear();
    // Taken out first: the callback may show the popup again.
    CrossPromotionCallback callback = std::exchange(m_callback, nullptr);
    if (callback)
        callback(clicked, std::move(error));
}

void CrossPromotion::frameUpdate() {
    // A callback still waiting with no popup on screen means the popup went without passing
    // through finish().
    if (m_callback && !isShowing())
        finish(false, std::string(kErrorRemoved));
}

void showCrossPromotion(World& world, CrossPromotionCallback callback) {
    world.service<CrossPromotion>().show(std::move(callback));
}

} // namespace engine
