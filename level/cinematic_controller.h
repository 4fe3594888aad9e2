#pragma once
#include "platform/core/component.h"

// Marks a cut scene's controller object; it has no behaviour of its own.
class CinematicController : public engine::Component {};
