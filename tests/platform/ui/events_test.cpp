/*
 * Drives the UI through simulated pointer input and checks which widget receives it. A press is
 * placed relative to the centre of the screen, the topmost raycast target under it is found, and
 * the event goes up from there to the nearest object that handles it. The tests watch the outcome
 * through click counters, a component that records pointer events, and the state of the widgets.
 * They also cover how listeners are added and removed, and how scroll views and on-screen keys
 * take over a press.
 */
#include "platform/ui/key_button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

class Events : public UiTest {
protected:
    /// Counts each button's clicks by name.
    std::map<std::string, int> clicks;
    // The listener keeps its own copy of the name, because it runs long after this call has
    // returned. Reading a name that was never clicked gives 0, so tests can check for no clicks
    // directly.
    Button& counted(Object& parent, const std::string& name, Vec2 position, Vec2 size = {100, 40}) {
        Button& b = button(parent, name, position, size);
        b.onClick.add([this, name] { ++clicks[name]; });
        return b;
    }
};

/// Records the pointer events it gets.
class PointerSpy : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    // One list for the five kinds of event keeps their order, which is what the test compares.
    std::vector<std::string> events;
    void onPointerDown(PointerEventData&) override { events.push_back("down"); }
    void onPointerUp(PointerEventData&) override { events.push_back("up"); }
    void onPointerClick(PointerEventData&) override { events.push_back("click"); }
    void onPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void onPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

/// Counts its own operation, to be wired to a button.
class Counter : public Component {
public:
    int count = 0;
    // Takes no arguments, so it can be attached by member pointer as well as registered as a named
    // operation.
    void Bump() { ++count; }
};

} // namespace

TEST_F(Events, AClickReachesTheTopmostWidgetOnly) {
    counted(canvas, "below", {0, 0});
    counted(canvas, "above", {20, 0}); // a later sibling draws on top
    // The lower button spans -50 to 50 and the upper one -30 to 70, so 30 lies on both and -40 on
    // the lower one only.
    click(fromCentre(30, 0));
    EXPECT_EQ(clicks["above"], 1);
    EXPECT_EQ(clicks["below"], 0);
    click(fromCentre(-40, 0)); // only the lower one is there
    EXPECT_EQ(clicks["below"], 1);
    click(fromCentre(300, 300)); // nothing there
    EXPECT_EQ(clicks["above"] + clicks["below"], 2);
}

TEST_F(Events, ALaterCanvasOrAHigherSortOrderIsOnTop) {
    Object& popups = createCanvas(world, "Popups");
    counted(popups, "popup", {0, 0});
    // Made after the popup's button, yet still beneath it: the order of the canvases counts before
    // the order in which the widgets were made.
    counted(canvas, "menu", {0, 0});
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["popup"], 1) << "the canvas made later is on top";
    canvas.getComponent<Canvas>()->setSortOrder(10);
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["menu"], 1) << "a higher sort order wins";
}

TEST_F(Events, ANonInteractableButtonIgnoresThePointerAndStillCoversWhatIsBelow) {
    counted(canvas, "below", {0, 0});
    Button& spin = counted(canvas, "uiSpinButton", {0, 0});
    // Only the reaction is switched off. The graphic is still hit, which is why the button below
    // gets nothing.
    spin.setInteractable(false);
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["uiSpinButton"], 0);
    EXPECT_EQ(clicks["below"], 0);
    EXPECT_EQ(ui.selected(), nullptr) << "it cannot be selected either";
    EXPECT_EQ(spin.state(), SelectionState::Disabled);
    EXPECT_EQ(spin.targetGraphic()->tint(), spin.colors().disabled);
    // A press from code goes through the same check as one from the pointer.
    spin.press();
    EXPECT_EQ(clicks["uiSpinButton"], 0) << "nor pressed by a script";
    spin.setInteractable(true);
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["uiSpinButton"], 1);
}

TEST_F(Events, InactiveOrDisabledWidgetsAreNotHit) {
    counted(canvas, "below", {0, 0});
    Button& top = counted(canvas, "top", {0, 0});
    top.object().setActive(false);
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["below"], 1);
    top.object().setActive(true);
    // The button stays active and interactable; only its graphic stops catching the pointer.
    top.getComponent<Image>()->setRaycastTarget(false);
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["below"], 2) << "a graphic that is not a raycast target lets the pointer through";
    top.getComponent<Image>()->setRaycastTarget(true);
    Object& parent = createUiObject(canvas, "hiddenPopup", RectSpec::stretch());
    counted(parent, "inPopup", {0, 0});
    // Hiding the parent is enough. The button inside is last in order and would otherwise cover
    // the top one.
    parent.setActive(false);
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["top"], 1);
    EXPECT_EQ(clicks["inPopup"], 0);
}

TEST_F(Events, AClickNeedsDownAndUpOnTheSameWidget) {
    counted(canvas, "a", {-100, 0});
    counted(canvas, "b", {100, 0});
    // The press goes to one button and the release to the other, so neither has the pair that
    // makes a click.
    pointerDown(fromCentre(-100, 0));
    pointerUp(fromCentre(100, 0));
    EXPECT_EQ(clicks["a"] + clicks["b"], 0);
    // Down, a wander off and back, up: still a click.
    pointerDown(fromCentre(-100, 0));
    // Leaving the button does not cancel the press; only the place of the release decides.
    pointerMove(fromCentre(-100, 300));
    pointerMove(fromCentre(-100, 5));
    pointerUp(fromCentre(-100, 5));
    EXPECT_EQ(clicks["a"], 1);
}

TEST_F(Events, ATapWithinOneFrameClicks) {
    counted(canvas, "tap", {0, 0});
    // Both events are queued before a single frame runs. They have to be handled one after the
    // other, since the pointer is already up again by the end of the frame.
    world.input().queuePointerDown(fromCentre(0, 0));
    world.input().queuePointerUp(fromCentre(0, 0));
    run.frames(1);
    EXPECT_EQ(clicks["tap"], 1);
}

TEST_F(Events, EventsBubbleToTheNearestHandler) {
    Button& b = counted(canvas, "Play", {0, 0}, {200, 60});
    Object& caption = createUiObject(b.object(), "Text", RectSpec::stretch());
    caption.addComponent<Text>().setText("Play");
    click(fromCentre(0, 0));
    EXPECT_EQ(clicks["Play"], 1) << "a click on the caption is the button's";
    // The raycast reports the graphic that was hit and not the button that handles the click. The
    // full list runs from front to back, so the caption comes before its parent.
    EXPECT_EQ(ui.raycast(fromCentre(0, 0)), &caption);
    EXPECT_EQ(ui.raycastAll(fromCentre(0, 0)), (std::vector<Object*>{&caption, &b.object()}));
}

TEST_F(Events, DownUpClickEnterAndExitReachTheirHandlers) {
    Object& target = panel(canvas, "target", {0, 0}, {100, 100});
    auto& spy = target.addComponent<PointerSpy>();
    pointerMove(fromCentre(0, 0));
    pointerDown(fromCentre(0, 0));
    pointerMove(fromCentre(300, 0)); // leaves while held
    pointerUp(fromCentre(300, 0));   // the press still gets its up
    pointerMove(fromCentre(10, 10));
    click(fromCentre(10, 10));
    // The release outside gives an up but no click. Coming back brings a second enter, and the
    // last click then adds down, up and click in that order, with no further enter because the
    // pointer is already inside.
    const std::vector<std::string> expected = {"enter", "down", "exit", "up", "enter", "down", "up", "click"};
    EXPECT_EQ(spy.events, expected);
}

TEST_F(Events, ThePressedSelectableIsSelectedUntilAPressElsewhere) {
    Button& a = counted(canvas, "a", {-100, 0});
    Button& b = counted(canvas, "b", {100, 0});
    // Catches the pointer but cannot be selected, so a press on it clears the selection.
    panel(canvas, "background", {0, 200}, {100, 100});
    click(fromCentre(-100, 0));
    EXPECT_EQ(ui.selected(), &a.object());
    EXPECT_EQ(a.state(), SelectionState::Selected);
    click(fromCentre(100, 0));
    EXPECT_EQ(ui.selected(), &b.object());
    // Moves the pointer away from the buttons, to show that the selection does not depend on
    // hovering.
    pointerMove(fromCentre(0, -300));
    EXPECT_EQ(b.state(), SelectionState::Selected);
    EXPECT_EQ(a.state(), SelectionState::Normal);
    click(fromCentre(0, 200));
    EXPECT_EQ(ui.selected(), nullptr);
    EXPECT_EQ(b.state(), SelectionState::Normal);
}

TEST_F(Events, ThePressedTintShowsWhileHeld) {
    Button& b = counted(canvas, "b", {0, 0});
    pointerDown(fromCentre(0, 0));
    EXPECT_TRUE(b.isPressed());
    // The tint is kept apart from the graphic's own colour, so releasing the button has no colour
    // to restore.
    EXPECT_EQ(b.targetGraphic()->tint(), b.colors().pressed);
    EXPECT_EQ(b.getComponent<Image>()->color(), Color::white()) << "the tint leaves the colour alone";
    pointerUp(fromCentre(0, 0));
    EXPECT_FALSE(b.isPressed());
}

TEST_F(Events, RemovedListenersDoNotFire) {
    Button& b = button(canvas, "b", {0, 0});
    int first = 0;
    int second = 0;
    // The id returned by add is the only way to remove one lambda later; a listener made of an
    // object and a method is removed by naming the same pair.
    const ListenerId a = b.onClick.add([&] { ++first; });
    b.onClick.add([&] { ++second; });
    auto& counter = world.createObject("counter").addComponent<Counter>();
    b.onClick.add(counter, &Counter::Bump);
    click(fromCentre(0, 0));
    EXPECT_EQ(first + second + counter.count, 3);

    b.onClick.remove(a);
    click(fromCentre(0, 0));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(counter.count, 2);

    b.onClick.remove(counter, &Counter::Bump);
    click(fromCentre(0, 0));
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(second, 3);

    b.onClick.removeAll();
    click(fromCentre(0, 0));
    // Totals over four clicks: the first listener ran once, the second three times and the counter
    // twice. The last click adds nothing.
    EXPECT_EQ(first + second + counter.count, 1 + 3 + 2);
}

TEST_F(Events, AListenerRemovingItselfDuringAClickStillLetsTheOthersRun) {
    Button& b = button(canvas, "hostess", {0, 0});
    int others = 0;
    // Empties the list while it is being run. The click in progress still reaches the second
    // listener, so the count becomes 1 and then stays there.
    b.onClick.add([&] { b.onClick.removeAll(); });
    b.onClick.add([&] { ++others; });
    click(fromCentre(0, 0));
    EXPECT_EQ(others, 1);
    click(fromCentre(0, 0));
    EXPECT_EQ(others, 1) << "the removal holds from the next click";
}

TEST_F(Events, DraggingAScrollViewTakesThePressFromTheButtonUnderIt) {
    Object& view = panel(canvas, "levelScrollRect", {0, 0}, {400, 100});
    view.addComponent<RectMask>();
    // Anchor and pivot sit at the left edge, so an x of 0 lines up the left ends of content and
    // view. The content is 1000 wide in a view of 400, which leaves 600 to scroll.
    Object& content = createUiObject(view, "contentPanel",
                                     RectSpec{.anchorMin = {0, 0.5f},
                                              .anchorMax = {0, 0.5f},
                                              .pivot = {0, 0.5f},
                                              .anchoredPosition = {0, 0},
                                              .sizeDelta = {1000, 100}});
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.setContent(content.getComponent<RectTransform>());
    scroll.setVertical(false);
    // The content's centre starts at x = 300 from the view's centre, so this button is at -150 and
    // level9 is at 650.
    counted(content, "level1", {-450, 0}, {100, 100}); // at the view's left end
    counted(content, "level9", {350, 0}, {100, 100});  // hidden beyond the right edge

    pointerDown(fromCentre(-150, 0));
    pointerMove(fromCentre(-170, 0));
    pointerMove(fromCentre(-250, 0));
    pointerUp(fromCentre(-250, 0));
    EXPECT_EQ(clicks["level1"], 0) << "a drag is no click";
    // The content follows the pointer over the whole way from -150 to -250, the first short move
    // included.
    EXPECT_NEAR(content.getComponent<RectTransform>()->anchoredPosition().x, -100.0f, 1e-3f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 100.0f / 600.0f, 1e-4f);

    // The hidden button is clipped by the viewport's mask.
    click(fromCentre(550, 0)); // level9 is there now, beyond the viewport's right edge
    EXPECT_EQ(clicks["level9"], 0);
    // Dragging far left stops at the content's right edge.
    pointerDown(fromCentre(150, 0));
    // The pointer travels 1150, but the content stops at -600. That puts level9 at 650 - 600 = 50,
    // inside the view, where the next click finds it.
    pointerMove(fromCentre(-1000, 0));
    pointerUp(fromCentre(-1000, 0));
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0f, 1e-4f);
    click(fromCentre(50, 0));
    EXPECT_EQ(clicks["level9"], 1);
}

TEST_F(Events, OnScreenKeyButtonHoldsItsKey) {
    Object& action = panel(canvas, "ActionButton", {500, -250}, {120, 120});
    auto& key = action.addComponent<KeyButton>();
    key.setKey(Key::E);
    // A reference to the live input, so each check reads the state of the current frame.
    const Input& in = world.input();

    pointerDown(fromCentre(500, -250));
    EXPECT_TRUE(key.isHeld());
    EXPECT_FALSE(in.getKey(Key::E)) << "game code sees it from the next frame";
    run.frames(1);
    // The down flag lasts for one frame, while the key itself stays down as long as the button is
    // held.
    EXPECT_TRUE(in.getKeyDown(Key::E));
    EXPECT_TRUE(in.getKey(Key::E));
    run.frames(3);
    EXPECT_FALSE(in.getKeyDown(Key::E));
    EXPECT_TRUE(in.getKey(Key::E));
    // The release goes to the button that took the press, wherever the pointer is by then;
    // otherwise the key would stay down.
    pointerUp(fromCentre(0, 0)); // released elsewhere
    run.frames(1);
    EXPECT_TRUE(in.getKeyUp(Key::E));
    EXPECT_FALSE(in.getKey(Key::E));

    // Hidden while held: the key goes up too.
    pointerDown(fromCentre(500, -250));
    run.frames(1);
    EXPECT_TRUE(in.getKey(Key::E));
    action.setActive(false);
    run.frames(1);
    EXPECT_FALSE(in.getKey(Key::E));
    EXPECT_FALSE(key.isHeld());
    // Ends the pointer's own press, which hiding the button did not do, so that the next down is a
    // new one.
    pointerUp(fromCentre(500, -250));

    // A button that is not interactable raises nothing.
    action.setActive(true);
    key.setInteractable(false);
    pointerDown(fromCentre(500, -250));
    run.frames(1);
    EXPECT_FALSE(in.getKey(Key::E));
}

TEST_F(Events, WiredCallsRunRegisteredOperationsByName) {
    // The registry is global, so the entry outlives this test's world.
    OperationRegistry::global().add("Counter", "Bump", &Counter::Bump);
    auto& counter = world.createObject("StartMenu").addComponent<Counter>();
    Button& b = button(canvas, "Gift", {0, 0});
    // The text joins the two names given at registration with a dot, and the object passed along
    // is the one the operation runs on.
    b.onClick.addCall(counter, "Counter.Bump");
    click(fromCentre(0, 0));
    EXPECT_EQ(counter.count, 1);
}
