#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

// Places a new copy of a crop where a scene event asks for it.
class DropCropController : public engine::Component {
public:
    engine::Template instantiateCrop;
    engine::Ref<engine::Object> cropTransform;

    /// A copy of instantiateCrop at cropTransform's position and rotation.
    void InstantiateCropObject();
};
