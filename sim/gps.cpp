/*
 * Passes x and z through separate noise sources, which awake must create before getCoords runs.
 */
#include "sim/gps.h"

void GPS::awake() {
    noiseX.emplace(world().random());
    noiseY.emplace(world().random());
}

engine::Vec2 GPS::getCoords() {
    const engine::Vec3 p = transform().position();
    const float x = noiseX->getNoise(p.x);
    const float y = noiseY->getNoise(p.z);
    return {x, y};
}
