#pragma once
// How the field world reaches the level's HUD: through HudMenuManager.instance, which a scene
// may lack (tests, tools). Every helper skips what is missing.
#include <string>
#include <string_view>

#include "platform/core/ref.h"

namespace engine {
class Collider;
class Object;
class World;
} // namespace engine
class GameplayMenuManager;
class HudMenuManager;
class PlayerSpanwer;
class ThirdPersonControl;
enum class PlayerKind;

namespace worldhud {

HudMenuManager* Hud();
GameplayMenuManager* Gameplay();
ThirdPersonControl* Controls();
PlayerSpanwer* Spawner();

/// Shows or hides the object if there is one.
void SetShown(const engine::Ref<engine::Object>& object, bool shown);
/// The info popup shown with `text` (the popup and its text as far as they exist).
void ShowInfo(const std::string& text);
void HideInfo();
/// Sets the info popup's text without showing it.
void SetInfoText(const std::string& text);
/// The level is won: GameConstants.isPlayerWin, then the level end after `delay` seconds.
void Win(float delay);

/// The body a collider belongs to (its rigidbody's object, or its own) and what player it is.
engine::Object& BodyOf(engine::Collider& collider);
PlayerKind KindOf(engine::Collider& collider);

} // namespace worldhud
