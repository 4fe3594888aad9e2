#pragma once
#include "platform/core/component.h"

// Marks a container that crops are loaded into; it has no behaviour of its own.
class CorpsContainerToLoad : public engine::Component {};
