/*
 * Walks the open scene through its screens, has the layout of each one audited, and gathers the
 * lines that come back. The entry function picks a font library, then repeats the walk for each
 * language, taking the menu route or the level route by which manager it finds in the world. Both
 * routes work the same way: they switch objects or menus on, then call the tour's check, which
 * runs frames before it measures, so the state must be set up first. Findings pile up in one Tour
 * across languages, while ActiveFlags undoes the switches when its scope ends.
 */
#include "app/farm/layout_audit_command.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "level/hud_menu_manager.h"
#include "menus/main_menu_manager.h"
#include "platform/core/display.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/kits/cross_promotion.h"
#include "platform/kits/localization.h"
#include "platform/script/script_runner.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/camera.h"
#include "platform/window/font.h"
#include "platform/window/frame_renderer.h"
#include "platform/window/layout_audit.h"
#include "platform/window/screenshot.h"

using engine::Object;
using engine::World;

namespace {

/// Fonts for a headless audit (the window's renderer has its own), read once a run.
engine::FontLibrary* headlessFonts(World& world) {
    // A failed load resets the pointer, so a later call tries again instead of handing out a
    // library without fonts.
    static std::unique_ptr<engine::FontLibrary> fonts;
    if (fonts == nullptr) {
        fonts = std::make_unique<engine::FontLibrary>();
        std::string error;
        if (!fonts->load(engine::FontLibrary::defaultFolder(), error)) {
            world.log().error("Layout audit: no fonts to measure texts with: " + error);
            fonts.reset();
            return nullptr;
        }
        fonts->loadFallbacks(engine::FontLibrary::defaultFallbackFolder(), error);
    }
    return fonts.get();
}

// Holds references to the script context, its world and the fonts, so it must not outlive them.
// The language name given here only labels findings; the audit takes its language from the
// UiSystem.
class Tour {
public:
    Tour(engine::ScriptContext& ctx, engine::FontLibrary& fonts, bool window)
        : m_ctx(ctx), m_world(ctx.world()), m_fonts(fonts), m_window(window) {}

    void setLanguage(std::string name) { m_language = std::move(name); }
    std::vector<std::string>& findings() { return m_findings; }

    /// Audits what shows now, under the name `screen`.
    void check(const std::string& screen) {
        // Callers check right after switching a menu, a flag or the language; these frames let the
        // change work through before anything is measured.
        m_ctx.frames().frames(2);
        engine::LayoutAuditSettings settings;
        if (engine::Camera* camera = engine::Camera::main(m_world))
            settings.viewColour = camera->backgroundColor();
        settings.language = m_world.service<engine::UiSystem>().textLanguage();
        // Declared outside the branch because the settings keep a pointer into it, which must stay
        // valid until auditLayout returns.
        std::optional<engine::ScreenImage> background;
        if (m_window) {
            // A frame without the texts: what lies beneath them, as drawn.
            std::vector<engine::Text*> shown;
            // Collects just the texts that are enabled now, so that putting them back does not
            // turn on one that was off before.
            for (engine::Text* text : m_world.findObjectsOfType<engine::Text>())
                if (text->enabled()) {
                    text->setEnabled(false);
                    shown.push_back(text);
                }
            m_ctx.frames().frames(1);
            background = m_world.service<engine::Screenshot>().capture();
            for (engine::Text* text : shown)
                text->setEnabled(true);
            // Without a picture the background stays unset and the audit still runs.
            if (background)
                settings.background = &*background;
        }
        const engine::Display& display = m_world.service<engine::Display>();
        const std::string where = "[" + std::to_string(display.width()) + "x" +
                                  std::to_string(display.height()) + " " + m_language + " " + screen + "] ";
        // The place is part of the key: a line repeated within one screen and language is kept
        // once, but the same line in another language counts again. The vector keeps the order in
        // which findings came.
        for (const std::string& line : engine::auditLayout(m_world, m_fonts, settings))
            if (m_seen.insert(where + line).second)
                m_findings.push_back(where + line);
    }

private:
    engine::ScriptContext& m_ctx;
    World& m_world;
    engine::FontLibrary& m_fonts;
    bool m_window;
    std::string m_language;
    std::vector<std::string> m_findings;
    std::set<std::string> m_seen;
};

/// Sets objects active for a while and puts every flag back as it was.
class ActiveFlags {
public:
    ~ActiveFlags() { restore(); }
    void set(Object* o, bool active) {
        // Lets callers pass the result of a lookup straight in, found or not.
        if (o == nullptr)
            return;
        m_saved.emplace_back(o->ref(), o->activeSelf());
        o->setActive(active);
    }
    void restore() {
        // Newest first, because one object may be set twice. If it was on, then set off and on,
        // the saved values are on, off; going backwards ends with on, its first state. Objects
        // that are gone by now are skipped.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            if (Object* o = it->first.get())
                o->setActive(it->second);
        m_saved.clear();
    }

private:
    std::vector<std::pair<engine::Ref<Object>, bool>> m_saved;
};

void tourMenu(Tour& tour, World& world, MainMenuManager& nav) {
    const MenuNames menuBefore = nav.GetCurrentMenuName();
    const char* const screenNames[] = {"Start", "Farmers", "Maps", "Levels"};
    // The index is both the MenuNames value and the place in the label array, so the two must keep
    // the same order: 1 shows menu value 1 and is reported as "screen Farmers".
    for (int m = 0; m < 4; ++m) {
        nav.ShowMenu(static_cast<MenuNames>(m));
        tour.check(std::string("screen ") + screenNames[m]);
    }
    nav.ShowMenu(MenuNames::MAIN_MENU);
    for (std::size_t p = 0; p < nav.popupList.size(); ++p) {
        // An empty entry is skipped but still uses up its index, since the index is also the
        // PopupNames value.
        Object* popup = nav.popupList[p].get();
        if (popup == nullptr)
            continue;
        nav.ShowPopup(static_cast<PopupNames>(p));
        tour.check("popup " + popup->name());
        // The sub-panels a popup's buttons open over its window.
        if (Object* window = popup->findChild("Window"))
            for (engine::Transform* t : window->transform().children())
                if (Object& child = t->object(); child.name().find("SubPopup") != std::string::npos) {
                    // Lives for one child, so each sub-panel is closed again before the next is
                    // opened.
                    ActiveFlags flags;
                    flags.set(&child, true);
                    tour.check("popup " + popup->name() + "/" + child.name());
                }
        nav.ClosePopup();
        // Switched off directly too, so this popup is not left active under the next check.
        popup->setActive(false);
    }
    if (Object* exit = nav.exitPopup.get()) {
        ActiveFlags flags;
        flags.set(exit, true);
        tour.check("popup Exit");
    }
    engine::CrossPromotion& promotion = world.service<engine::CrossPromotion>();
    if (!promotion.isShowing()) {
        promotion.show([](bool, const std::string&) {});
        tour.check("More Games");
        promotion.close();
    }
    // The next language starts with the "as open" check, which should meet the same menu again.
    nav.ShowMenu(menuBefore);
}

void tourLevel(Tour& tour, HudMenuManager& hud) {
    Object& root = hud.object();
    auto child = [&](const char* path) { return root.findChild(path); };
    const char* const panels[] = {"GameplayMenu", "TPSControls",  "VehicleControls", "LevelObjectiveMenu",
                                  "PauseMenu",    "GameOverMenu", "LoadingMenu"};
    // Goes through the whole panel list, so panels not named are switched off: naming GameplayMenu
    // and TPSControls turns two on and five off. Names are compared as string_view, since
    // comparing the pointers would compare addresses.
    auto only = [&](ActiveFlags& flags, std::initializer_list<const char*> shown) {
        for (const char* name : panels)
            flags.set(child(name), std::find_if(shown.begin(), shown.end(), [&](const char* s) {
                                       return std::string_view(s) == name;
                                   }) != shown.end());
    };
    // Everything the play shows at some moment, at once.
    auto gameplayParts = [&](ActiveFlags& flags) {
        for (const char* part : {"GameplayMenu/ProgressBar", "GameplayMenu/InfoPopup",
                                 "GameplayMenu/FieldInfo/Card", "GameplayMenu/DialoguePanel"})
            flags.set(child(part), true);
    };
    {
        ActiveFlags flags;
        only(flags, {"LevelObjectiveMenu"});
        tour.check("objective");
    }
    {
        ActiveFlags flags;
        only(flags, {"GameplayMenu", "TPSControls"});
        gameplayParts(flags);
        for (const char* part : {"TPSControls/ActionButton", "TPSControls/Caution"})
            flags.set(child(part), true);
        tour.check("on foot");
        // Adds to the flags of the on-foot state, which stay set until this block ends.
        flags.set(child("TPSControls/DroneJoystick"), true);
        tour.check("flying");
    }
    {
        ActiveFlags flags;
        only(flags, {"GameplayMenu", "VehicleControls"});
        gameplayParts(flags);
        tour.check("driving");
    }
    {
        ActiveFlags flags;
        only(flags, {"PauseMenu"});
        tour.check("paused");
    }
    for (const char* end :
         {"LevelCompletePopup", "LevelCollectRewardPopup", "LevelFailPopup", "RateUsPrompt"}) {
        ActiveFlags flags;
        only(flags, {"GameOverMenu"});
        // For "RateUsPrompt" no name here matches, so all three popups go off; the lines below
        // then show the prompt with LevelCompletePopup.
        for (const char* other : {"LevelCompletePopup", "LevelCollectRewardPopup", "LevelFailPopup"})
            flags.set(child((std::string("GameOverMenu/") + other).c_str()), std::string_view(other) == end);
        flags.set(child("GameOverMenu/RateUsPrompt"), std::string_view(end) == "RateUsPrompt");
        if (std::string_view(end) == "RateUsPrompt")
            flags.set(child("GameOverMenu/LevelCompletePopup"), true);
        tour.check(std::string("level end ") + end);
    }
}

} // namespace

std::vector<std::string> auditSceneLayout(engine::ScriptContext& ctx) {
    World& world = ctx.world();
    const bool window = world.service<engine::Screenshot>().hasSource();
    engine::FontLibrary* fonts =
        window ? &world.service<engine::FrameRenderer>().fonts() : headlessFonts(world);
    // Returned as a finding, so the command fails rather than passing with nothing measured.
    if (fonts == nullptr || !fonts->loaded())
        return {"no fonts: texts cannot be measured"};
    Tour tour(ctx, *fonts, window);
    engine::Localization& words = world.service<engine::Localization>();
    std::vector<engine::LocalizationLanguage> languages = words.languages();
    const int before = words.loaded() ? words.currentLanguage() : 0;
    // Gives the loop one pass in the current language: the value -1 skips both the switch of
    // language and the switch back.
    if (languages.empty())
        languages.push_back({.value = -1, .name = "default", .code = ""});

    // The kits' screens that are up (the consent form of a first run) are checked as they
    // are, then set aside so that the game's own screens can be reached.
    for (const auto& language : languages) {
        if (language.value >= 0)
            words.setCurrentLanguage(language.value);
        tour.setLanguage(language.name);
        tour.check("as open");
        // Made after the "as open" check and undone at the end of each pass, so the next language
        // sees these screens up again.
        ActiveFlags aside;
        for (Object* root : world.roots())
            if (root->activeSelf() && (root->name() == "ConsentForm" || root->name() == "ShareSheet"))
                aside.set(root, false);
        if (MainMenuManager* nav = world.findObjectOfType<MainMenuManager>())
            tourMenu(tour, world, *nav);
        else if (HudMenuManager* hud = world.findObjectOfType<HudMenuManager>())
            tourLevel(tour, *hud);
    }
    if (!languages.empty() && languages.front().value >= 0)
        words.setCurrentLanguage(before);
    // Lets the restored flags and language take effect before the script goes on.
    ctx.frames().frames(1);
    return tour.findings();
}

void addLayoutAuditCommand(engine::ScriptRunner& runner) {
    runner.addCommand(
        "audit-layout",
        [](engine::ScriptContext& ctx, std::string_view) {
            const std::vector<std::string> findings = auditSceneLayout(ctx);
            if (findings.empty()) {
                ctx.out() << "layout ok\n";
                return engine::CommandResult::ok();
            }
            std::string list;
            for (const std::string& line : findings)
                list += "\n  " + line;
            return engine::CommandResult::fail("audit-layout: " + std::to_string(findings.size()) +
                                               " findings:" + list);
        },
        [](std::string_view args) {
            // An empty string accepts the arguments; other text is the reason for refusing them.
            return args.empty() ? std::string() : std::string("audit-layout takes no arguments");
        });
}
