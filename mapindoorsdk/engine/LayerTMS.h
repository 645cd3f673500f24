#pragma once
// The tile base layer: local raster tiles under the data root.

#include "mapindoorsdk/engine/LayerBase.h"

namespace indoor {

class LayerTMS : public LayerBase {
public:
    using LayerBase::LayerBase;
    int GetType() const override { return 10; }
};

}  // namespace indoor
