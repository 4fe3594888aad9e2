#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

class CropCollection;

// On each crop plant: the field it belongs to. A plant counts as cut once, when its own object
// is switched off while its field is there to count it: hiding the field (or a row of it), or
// the scene going away, cuts nothing.
class CropToCollect : public engine::Component {
public:
    engine::Ref<CropCollection> cropCollection;

    void onDisable() override;

    bool Counted() const { return counted; }

private:
    bool counted = false;
};
