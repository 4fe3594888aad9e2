/*
 * Steps an object through preset positions and keeps it turned to its target. start() guarantees
 * at least one position and a valid index, which update() needs for its modulo and lookup.
 */
#include "sim/look_at.h"

void lookAt::start() {
    if (positions.empty())
        positions.push_back(transform().position());
    if (indx < 0 || indx >= static_cast<int>(positions.size())) {
        world().log().error("lookAt on \"" + object().path() + "\": position " + std::to_string(indx) +
                            " does not exist; starting at the first");
        indx = 0;
    }
    transform().setPosition(positions[static_cast<std::size_t>(indx)]);
}

void lookAt::update() {
    if (world().input().getKeyDown(engine::Key::C)) {
        // Wraps round: with three positions, index 2 goes to (2 + 1) % 3 = 0.
        indx = (indx + 1) % static_cast<int>(positions.size());
        transform().setPosition(positions[static_cast<std::size_t>(indx)]);
    }
    if (engine::Object* t = target.get())
        transform().lookAt(t->transform().position());
}
