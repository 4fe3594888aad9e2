#pragma once
#include "platform/core/event.h"

// A completed lap of a route track: a parameterless notification with any number of listeners.
class TrackManagerStatus : public engine::Event<> {};
