#pragma once
// The cross-promotion kit: a popup over everything that lists the developer's other games
// (from authored content) and opens a game's store page when the player picks it. The caller
// hears once per show how it ended: picked (true, "") or not (false, the reason).
//
// The popup is its own canvas, "CrossPromotion" (sort order kPopupSortOrder), built as
//   CrossPromotion/Blocker          dims and swallows the pointer over the screen beneath
//   CrossPromotion/Window/Title     "More Games"
//   CrossPromotion/Window/Games/Game<i>        one button per game, i from 0
//   CrossPromotion/Window/Games/Game<i>/Icon   the game's icon sprite
//   CrossPromotion/Window/Games/Game<i>/Label  the game's title
//   CrossPromotion/Window/Close     closes without a pick
// It belongs to the current scene: a scene change removes it, and the caller hears so.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class Object;

struct CrossPromotionGame {
    std::string title;
    /// The game's store page: an http or https address.
    std::string storeUrl;
    /// Name of the icon in the world's Sprites; empty for none.
    std::string iconSprite;
};

/// `clicked`: the player picked a game and its store page was opened. `error`: empty when
/// clicked, else why not (one of the CrossPromotion::kError... texts).
using CrossPromotionCallback = std::function<void(bool clicked, std::string error)>;

/// Reach it with world.service<CrossPromotion>().
class CrossPromotion : public Service {
public:
    static constexpr std::string_view kErrorClosed = "closed";
    static constexpr std::string_view kErrorNoGames = "no games to show";
    static constexpr std::string_view kErrorAlreadyShowing = "already showing";
    static constexpr std::string_view kErrorRemoved = "popup removed";
    /// Followed by the address.
    static constexpr std::string_view kErrorOpenFailed = "could not open ";
    static constexpr int kPopupSortOrder = 1000;

    using Service::Service;

    /// The games to offer, in order. Entries without a title or whose address is not an http
    /// or https address are left out with an error in the log. Returns the number kept. An
    /// open popup keeps the list it was built from.
    std::size_t setGames(std::vector<CrossPromotionGame> games);
    const std::vector<CrossPromotionGame>& games() const { return m_games; }

    /// Shows the popup; `callback` runs once, when it ends. Without games it runs at once with
    /// kErrorNoGames and nothing is shown; while a popup is open a second show is refused at
    /// once with kErrorAlreadyShowing (the open one goes on). The callback may run after its
    /// caller is gone (a scene change removes the popup): capture a Ref, not a pointer.
    void show(CrossPromotionCallback callback);
    bool isShowing() const;
    /// The popup's root object while it is shown, else null.
    Object* popup() const;

    /// What the popup's buttons do. Picking opens the game's store page, closes the popup
    /// and calls back (true, ""), or (false, kErrorOpenFailed + address) when the address
    /// could not be opened. `index` is below the number of games shown.
    void chooseGame(std::size_t index);
    /// Closes the popup and calls back (false, kErrorClosed). Nothing when none is shown.
    void close();

    /// Notices a popup removed by something else (a scene change) and calls back.
    void frameUpdate() override;

private:
    void build();
    void finish(bool clicked, std::string error);

    std::vector<CrossPromotionGame> m_games;
    std::vector<CrossPromotionGame> m_shown;
    CrossPromotionCallback m_callback;
    Ref<Object> m_popup;
};

/// world.service<CrossPromotion>().show(callback).
void showCrossPromotion(World& world, CrossPromotionCallback callback);

} // namespace engine
