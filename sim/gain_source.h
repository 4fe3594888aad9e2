#pragma once
// The components that install a drone's controller gains themselves: a tuner's experiment
// drone and the gains-file loader derive from GainSource. When one of them is enabled on the
// flight controller's object as the controller starts, the controller leaves its loops to it
// instead of installing the built-in defaults. Disabled or absent sources count for nothing.
#include "platform/core/world.h"

class GainSource : public engine::Component {};
