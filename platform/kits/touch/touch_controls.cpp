/*
 * Keeps the list of registered sticks and decides whether a screen point belongs to a control.
 * find asks the list first, then searches the scene and puts what it finds through add, so later
 * calls are answered from the list. touchHits keeps no state: it tests the rectangle, then what
 * the interface has on top.
 */
#include "platform/kits/touch/touch_controls.h"

#include "platform/core/world.h"
#include "platform/kits/touch/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

void TouchControls::add(Joystick& joystick) {
    for (const Ref<Joystick>& j : m_joysticks)
        if (j.get() == &joystick)
            return;
    m_joysticks.emplace_back(&joystick);
}

void TouchControls::remove(Joystick& joystick) {
    // Sweeps out references whose stick is already gone, too.
    std::erase_if(m_joysticks, [&](const Ref<Joystick>& j) { return j.get() == &joystick || !j; });
}

std::vector<Joystick*> TouchControls::joysticks() const {
    std::vector<Joystick*> out;
    for (const Ref<Joystick>& j : m_joysticks)
        if (Joystick* p = j.get(); p != nullptr && !p->pendingRemoval())
            out.push_back(p);
    return out;
}

Joystick* TouchControls::find(JoystickRole role) {
    for (Joystick* j : joysticks())
        if (j->role == role)
            return j;
    double& next = m_nextSearch[role == JoystickRole::Lift ? 1 : 0];
    if (world().time().unscaledTime() < next)
        return nullptr;
    // Set before the search, so after a miss at 10.0 s calls return null without searching until
    // 11.0 s, unless a stick registers.
    next = world().time().unscaledTime() + 1.0;
    for (Joystick* j : world().findObjectsOfType<Joystick>(true))
        if (!j->pendingRemoval())
            add(*j);
    for (Joystick* j : joysticks())
        if (j->role == role)
            return j;
    return nullptr;
}

bool touchHits(World& world, const RectTransform& rect, Vec2 screen) {
    if (!rect.containsScreenPoint(screen))
        return false;
    UiSystem* ui = world.findService<UiSystem>();
    if (ui == nullptr)
        return true;
    Object* hit = ui->raycast(screen);
    // Climbs from the topmost hit through its parents; with no hit the answer is false.
    for (Object* o = hit; o != nullptr; o = o->parentObject())
        if (o == &rect.object())
            return true;
    return false;
}

} // namespace engine
