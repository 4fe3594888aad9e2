/*
 * Turns touches, device tilt and the keyboard into one set of pedals and steering for a vehicle,
 * and arranges the on-screen controls. Tables give each scheme its layouts; choosing one finds the
 * child objects by name, places those it lists and hides the other controls. Each frame update()
 * links itself to the vehicle, gathers the contacts, turns the steering wheel, tests the other
 * controls and merges them with the keys into m_input. Disabling the controls or the component
 * clears that input, so no pedal stays held.
 */
#include "platform/kits/vehicle/vehicle_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/touch/touch_controls.h"
#include "platform/kits/vehicle/vehicle_dashboard.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

// The order matters: the same index picks a control in m_controls, m_pressed and Place::control.
// The names are also what findControls looks for among the descendants.
constexpr const char* kNames[] = {"Left", "Right", "Throttle", "Brake", "Handbrake", "SteeringWheel"};
// Stands for no finger on the wheel; it is compared with touch ids, so it must be an id that no
// contact has.
constexpr int kNoTouch = -1000;

// Where a control sits: hung from a corner (anchor) of the control set, offset to its centre.
struct Place {
    int control;
    Vec2 anchor;
    // From the right-hand corner, {-110, 130} puts the centre 110 left of the edge and 130 up.
    Vec2 offset;
    Vec2 size;
};
using Layout = std::vector<Place>;

// Pedals and arrows in the bottom corners, the steering wheel in one of them; the second
// layout of a scheme mirrors the first (for left-handed players).
const std::vector<Layout>& layoutsOf(DrivingScheme scheme) {
    // Indices for the tables below, in the order of kNames.
    enum { L, R, T, B, H, W };
    const Vec2 bl{0, 0}, br{1, 0};
    // Static, so the reference returned stays valid. The third layout puts one arrow in each
    // corner with a pedal above it: brake on the left, throttle on the right.
    static const std::vector<Layout> buttons = {
        {{L, bl, {110, 110}, {130, 130}},
         {R, bl, {270, 110}, {130, 130}},
         {T, br, {-110, 130}, {130, 190}},
         {B, br, {-260, 110}, {130, 130}},
         {H, br, {-260, 250}, {110, 80}}},
        {{L, br, {-270, 110}, {130, 130}},
         {R, br, {-110, 110}, {130, 130}},
         {T, bl, {110, 130}, {130, 190}},
         {B, bl, {260, 110}, {130, 130}},
         {H, bl, {260, 250}, {110, 80}}},
        {{L, bl, {110, 110}, {130, 130}},
         {B, bl, {110, 270}, {130, 130}},
         {R, br, {-110, 110}, {130, 130}},
         {T, br, {-110, 270}, {130, 130}},
         {H, br, {-260, 110}, {110, 80}}},
    };
    static const std::vector<Layout> wheel = {
        {{W, bl, {180, 180}, {260, 260}},
         {T, br, {-110, 130}, {130, 190}},
         {B, br, {-260, 110}, {130, 130}},
         {H, br, {-260, 250}, {110, 80}}},
        {{W, br, {-180, 180}, {260, 260}},
         {T, bl, {110, 130}, {130, 190}},
         {B, bl, {260, 110}, {130, 130}},
         {H, bl, {260, 250}, {110, 80}}},
    };
    // No arrows and no wheel, as the device itself steers. There is a single layout, so setScheme
    // turns any other index into 0.
    static const std::vector<Layout> tilt = {
        {{B, bl, {110, 130}, {150, 150}}, {T, br, {-110, 130}, {150, 190}}, {H, br, {-280, 110}, {110, 80}}},
    };
    switch (scheme) {
    case DrivingScheme::SteeringWheel:
        return wheel;
    case DrivingScheme::Tilt:
        return tilt;
    default:
        return buttons;
    }
}

// Searches depth first and does not test the root itself. Where a name occurs twice, a match deep
// below an earlier child wins over a later sibling.
Object* findDescendant(Object& root, std::string_view name) {
    for (Transform* child : root.transform().children()) {
        if (child->object().name() == name)
            return &child->object();
        if (Object* found = findDescendant(child->object(), name))
            return found;
    }
    return nullptr;
}

// Angle of a screen point about a centre, degrees counter-clockwise.
float angleAbout(Vec2 centre, Vec2 p) {
    return std::atan2(p.y - centre.y, p.x - centre.x) * kRad2Deg;
}

} // namespace

std::vector<VehicleControlPlace> vehicleControlLayout(DrivingScheme scheme, int layoutIndex) {
    std::vector<VehicleControlPlace> out;
    const std::vector<Layout>& layouts = layoutsOf(scheme);
    // An index out of range gives an empty list here, whereas setScheme falls back to layout 0.
    if (layoutIndex < 0 || layoutIndex >= static_cast<int>(layouts.size()))
        return out;
    for (const Place& p : layouts[static_cast<std::size_t>(layoutIndex)])
        out.push_back({kNames[p.control], p.anchor, p.offset, p.size});
    return out;
}

int VehicleButtons::layoutCount(DrivingScheme scheme) {
    return static_cast<int>(layoutsOf(scheme).size());
}

Object* VehicleButtons::control(std::string_view name) const {
    for (int i = 0; i < ControlCount; ++i)
        if (name == kNames[i])
            return m_controls[i].get();
    return nullptr;
}

void VehicleButtons::setScheme(DrivingScheme scheme, int layoutIndex) {
    const int s = static_cast<int>(scheme);
    // A refused scheme leaves the current scheme and layout as they were; a bad layout index below
    // is only replaced.
    if (s < 0 || s > 2) {
        world().log().error("Driving controls on \"" + object().path() + "\": scheme " + std::to_string(s) +
                            " refused; there are Buttons (0), SteeringWheel (1) and Tilt (2)");
        return;
    }
    if (layoutIndex < 0 || layoutIndex >= layoutCount(scheme)) {
        world().log().error("Driving controls on \"" + object().path() + "\": layout " +
                            std::to_string(layoutIndex) + " refused for a scheme with " +
                            std::to_string(layoutCount(scheme)) + " layouts; layout 0 shown");
        layoutIndex = 0;
    }
    // Both values are checked by now, which applyLayout relies on: it indexes the table without a
    // test of its own.
    m_scheme = scheme;
    m_layout = layoutIndex;
    applyLayout();
}

void VehicleButtons::enableAll() {
    m_enabled = true;
    showEnabled();
}

void VehicleButtons::disableAll() {
    m_enabled = false;
    // Cleared at once, not at the next update. The wheel also lets go of its finger, which must be
    // lifted and put down again to take hold.
    m_input = {};
    m_wheelTouch = kNoTouch;
    showEnabled();
}

void VehicleButtons::setCar(CarController* car) {
    m_car = Ref<CarController>(car);
    // Once a car is set, update() does not search for another, even when the reference has gone
    // empty. Passing null lets the search start again.
    m_carSet = car != nullptr;
    if (car != nullptr)
        car->m_buttons = Ref<VehicleButtons>(this);
}

CarController* VehicleButtons::car() const {
    return m_car.get();
}

// Fills only the empty references, so controls already assigned are kept and the search can be
// repeated at each change of layout.
void VehicleButtons::findControls() {
    for (int i = 0; i < ControlCount; ++i)
        if (!m_controls[i])
            if (Object* o = findDescendant(object(), kNames[i]))
                m_controls[i] = Ref<Object>(o);
    if (!HarvesterControl)
        if (Object* o = findDescendant(object(), "HarvesterControl"))
            HarvesterControl = Ref<Object>(o);
}

void VehicleButtons::applyLayout() {
    findControls();
    bool placed[ControlCount] = {};
    for (const Place& p : layoutsOf(m_scheme)[static_cast<std::size_t>(m_layout)]) {
        Object* o = m_controls[p.control].get();
        if (o == nullptr)
            continue;
        placed[p.control] = true;
        RectTransform& r = requireRect(*o);
        // With both anchors on one point the size delta is the control's whole size, whatever the
        // size of the parent.
        r.setAnchors(p.anchor, p.anchor);
        // A centred pivot makes the table's offset the position of the control's centre.
        r.setPivot(Vec2{0.5f});
        r.setSizeDelta(p.size);
        r.setAnchoredPosition(p.offset);
    }
    for (int i = 0; i < ControlCount; ++i)
        if (Object* o = m_controls[i].get())
            o->setActive(placed[i]);
}

void VehicleButtons::showEnabled() {
    for (int i = 0; i < ControlCount; ++i)
        if (Object* o = m_controls[i].get())
            for (Image* image : o->getComponentsInChildren<Image>(true)) {
                const Color greyed{0.45f, 0.45f, 0.45f, 0.5f};
                const Color down{0.75f, 0.75f, 0.75f, 1.0f};
                // Disabled wins over pressed: a control held down while the set is disabled shows
                // grey.
                image->setTint(!m_enabled ? greyed : (m_pressed[i] ? down : Color::white()));
            }
}

void VehicleButtons::awake() {
    applyLayout();
    showEnabled();
}

void VehicleButtons::onEnable() {
    m_input = {};
}

void VehicleButtons::onDisable() {
    // update() no longer runs to release anything, so a pedal held at this moment would otherwise
    // still count as held.
    m_input = {};
    m_wheelTouch = kNoTouch;
    m_wheelTurn = 0.0f;
    std::fill(std::begin(m_pressed), std::end(m_pressed), false);
}

bool VehicleButtons::pressed(Control c, const std::vector<Touch>& contacts) const {
    const Object* o = m_controls[c].get();
    // Controls that the layout leaves out are inactive, so they cannot be pressed.
    if (o == nullptr || !o->activeInHierarchy())
        return false;
    const RectTransform* rect = o->getComponent<RectTransform>();
    if (rect == nullptr)
        return false;
    // A finger need not start on the control: sliding onto it presses and sliding off releases.
    // The finger on the wheel is passed over, so steering across a pedal does not press it.
    for (const Touch& t : contacts)
        if (!t.ended() && t.id != m_wheelTouch && touchHits(world(), *rect, t.position))
            return true;
    return false;
}

void VehicleButtons::turnWheel(const std::vector<Touch>& contacts, float dt) {
    Object* wheel = m_controls[Wheel].get();
    const RectTransform* rect = wheel != nullptr ? wheel->getComponent<RectTransform>() : nullptr;
    if (rect == nullptr || !wheel->activeInHierarchy()) {
        m_wheelTouch = kNoTouch;
        m_wheelTurn = 0.0f;
        return;
    }
    const Vec2 centre = rect->screenRect().center();
    const Touch* held = nullptr;
    for (const Touch& t : contacts)
        if (t.id == m_wheelTouch && !t.ended())
            held = &t;
    if (held == nullptr) {
        m_wheelTouch = kNoTouch;
        // Only a touch that begins on the wheel takes hold of it; a finger sliding in from a pedal
        // does not.
        for (const Touch& t : contacts)
            if (t.phase == TouchPhase::Began && touchHits(world(), *rect, t.position)) {
                m_wheelTouch = t.id;
                // The angle at the grab is the starting point, so the wheel does not jump to the
                // finger.
                m_wheelLastAngle = angleAbout(centre, t.position);
                held = &t;
                break;
            }
    }
    if (held != nullptr) {
        // Clockwise on screen is a turn to the right: angles fall as the finger goes round.
        const float now = angleAbout(centre, held->position);
        // Close to the centre a tiny movement swings the angle widely, so such positions are
        // skipped.
        if (glm::length(held->position - centre) > 4.0f) {
            // Adds up steps and not absolute angles: from 90 to 60 is a step of -30 and turns the
            // wheel 30 to the right. Movement past the limit is dropped, so turning back takes
            // effect at once.
            m_wheelTurn =
                std::clamp(m_wheelTurn - deltaAngle(m_wheelLastAngle, now), -maxWheelTurn, maxWheelTurn);
            m_wheelLastAngle = now;
        }
    } else {
        m_wheelTurn = moveTowards(m_wheelTurn, 0.0f, wheelReturnSpeed * dt);
    }
    // Negated because m_wheelTurn counts clockwise, while a positive turn about z is
    // counter-clockwise.
    wheel->transform().setLocalEulerAngles({0.0f, 0.0f, -m_wheelTurn});
}

void VehicleButtons::update() {
    // Searches at most once a second, in unscaled time, so that a paused game does not hold it up.
    if (!m_carSet && !m_car && world().time().unscaledTime() >= m_nextSearch) {
        m_nextSearch = world().time().unscaledTime() + 1.0;
        if (CarController* found = world().findObjectOfType<CarController>())
            m_car = Ref<CarController>(found);
    }
    // Renewed every frame, so a car found by the search gets the link as well as one given to
    // setCar.
    if (CarController* c = m_car.get())
        c->m_buttons = Ref<VehicleButtons>(this);
    // Kept to notice a change at the end. The six entries are written out by hand, so a further
    // control must be added here too.
    const bool wasPressed[ControlCount] = {m_pressed[0], m_pressed[1], m_pressed[2],
                                           m_pressed[3], m_pressed[4], m_pressed[5]};
    // The keys are read further down, so this set gives no key input either while it is disabled.
    if (!m_enabled) {
        m_input = {};
        return;
    }
    const Input& input = world().input();
    std::vector<Touch>& contacts = m_contacts;
    contacts.assign(input.touches().begin(), input.touches().end());
    // The pointer stands in for a finger only when there are no touches, so one contact is not
    // counted twice.
    if (Touch pointer; contacts.empty() && input.pointerAsTouch(pointer))
        contacts.push_back(pointer);

    const float dt = world().time().unscaledDeltaTime();
    // Must come before the loop below: pressed() skips the finger in m_wheelTouch, which this call
    // brings up to date.
    if (m_scheme == DrivingScheme::SteeringWheel)
        turnWheel(contacts, dt);
    for (int i = 0; i < ControlCount; ++i)
        m_pressed[i] = i != Wheel && pressed(static_cast<Control>(i), contacts);

    // The keys give the same pedals and steering as the controls.
    const bool keyGas = input.getKey(Key::W) || input.getKey(Key::UpArrow);
    const bool keyBrake = input.getKey(Key::S) || input.getKey(Key::DownArrow);
    // Opposite keys cancel out to 0.
    const float keySteer = ((input.getKey(Key::D) || input.getKey(Key::RightArrow)) ? 1.0f : 0.0f) -
                           ((input.getKey(Key::A) || input.getKey(Key::LeftArrow)) ? 1.0f : 0.0f);
    float steer = keySteer;
    switch (m_scheme) {
    case DrivingScheme::Buttons:
        steer += (m_pressed[Right] ? 1.0f : 0.0f) - (m_pressed[Left] ? 1.0f : 0.0f);
        break;
    case DrivingScheme::SteeringWheel:
        // With maxWheelTurn at 120, a wheel turned by 60 steers 0.5. A limit of 0 gives no
        // steering instead of a division by zero.
        steer += maxWheelTurn > 0.0f ? m_wheelTurn / maxWheelTurn : 0.0f;
        break;
    case DrivingScheme::Tilt:
        if (const std::optional<Vec3>& g = input.acceleration(); g && maxTilt > 0.0f) {
            // Rolled to the right, gravity leans to the screen's right.
            const float roll = std::atan2(g->x, -g->y) * kRad2Deg;
            // Held upright, gravity is (0, -1) and the roll 0; at (0.26, -0.97) it is about 15
            // degrees, which steers 0.5 with maxTilt at 30. Without a reading only the keys steer.
            steer += std::clamp(roll / maxTilt, -1.0f, 1.0f);
        }
        break;
    }
    m_input.throttle = m_pressed[Throttle] || keyGas ? 1.0f : 0.0f;
    m_input.brake = m_pressed[Brake] || keyBrake ? 1.0f : 0.0f;
    // Keys and controls are added up: both to the right make 2, cut to 1 here, while one against
    // the other gives 0.
    m_input.steer = std::clamp(steer, -1.0f, 1.0f);
    m_input.handbrake = m_pressed[Handbrake] || input.getKey(Key::Space);
    // showEnabled goes through the images of each control, so it runs only when a press has
    // changed.
    if (!std::equal(std::begin(wasPressed), std::end(wasPressed), std::begin(m_pressed)))
        showEnabled();
}

VehicleButtons& createVehicleControls(Object& parent, std::string name, DrivingScheme scheme) {
    Object& set = createUiObject(parent, std::move(name), RectSpec::stretch());
    const Color pad{1.0f, 1.0f, 1.0f, 0.35f};
    // Made without a place or size of their own; setScheme at the end lays them out.
    for (const char* button : kNames)
        createUiObject(set, button).addComponent<Image>().setColor(pad);
    Object& harvester = createUiObject(set, "HarvesterControl",
                                       RectSpec{.anchorMin = {1, 0.5f},
                                                .anchorMax = {1, 0.5f},
                                                .anchoredPosition = {-120, 60},
                                                .sizeDelta = {150, 150}});
    harvester.addComponent<Image>().setColor(Color{1.0f, 0.85f, 0.2f, 0.8f});
    Object& hint =
        createUiObject(harvester, "Hint", RectSpec{.anchoredPosition = {-150, 0}, .sizeDelta = {120, 60}});
    hint.addComponent<Image>().setRaycastTarget(false);
    // Starts hidden, and neither the layout nor update() shows it: whoever uses it has to.
    harvester.setActive(false);

    Object& dash = createUiObject(set, "Dashboard",
                                  RectSpec{.anchorMin = {0.5f, 1},
                                           .anchorMax = {0.5f, 1},
                                           .anchoredPosition = {0, -70},
                                           .sizeDelta = {220, 110}});
    Image& dial = dash.addComponent<Image>();
    dial.setColor(Color{0.0f, 0.0f, 0.0f, 0.35f});
    dial.setRaycastTarget(false);
    // The pivot is at the foot, so turning the needle swings its tip and leaves the foot in place.
    Object& needle = createUiObject(dash, "Needle", RectSpec{.pivot = {0.5f, 0.0f}, .sizeDelta = {4, 45}});
    needle.addComponent<Image>().setRaycastTarget(false);
    auto text = [&](const char* label, Vec2 at, int size) {
        Object& o = createUiObject(dash, label, RectSpec{.anchoredPosition = at, .sizeDelta = {90, 30}});
        Text& t = o.addComponent<Text>();
        t.setFontSize(size);
        t.setAlignment(TextAnchor::MiddleCenter);
        t.setRaycastTarget(false);
    };
    text("Speed", {0, -30}, 24);
    text("Gear", {-80, -30}, 18);
    text("Engine", {80, -30}, 14);
    set.addComponent<VehicleDashboard>();
    // Added after the children, because the controls are looked up by name and the layout skips
    // those it cannot find.
    VehicleButtons& buttons = set.addComponent<VehicleButtons>();
    buttons.setScheme(scheme, 0);
    return buttons;
}

} // namespace engine
