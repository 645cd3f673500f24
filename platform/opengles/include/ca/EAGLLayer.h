#pragma once
// CAEAGLLayer: the layer a GL view draws into. Its drawable (the colour
// renderbuffer eagl::Context allocates from it) is bounds x contentsScale
// pixels; contentsScale stays 1 as on the device, so a view that wants a
// drawable of the screen's pixels sizes its frame up before the storage is
// taken. Presenting the renderbuffer makes the pixels this layer's contents.

#include "ca/Layer.h"
#include "ns/Value.h"

namespace ca {

class EAGLLayer : public Layer {
    ZEL_OBJECT(EAGLLayer, Layer)
public:
    // Keys kEAGLDrawablePropertyRetainedBacking and ...ColorFormat; kept, the
    // colour format is always RGBA8 here.
    const ns::Value& drawableProperties() const { return drawableProperties_; }
    void setDrawableProperties(ns::Value properties) { drawableProperties_ = std::move(properties); }
    // An opaque layer shows its pixels with alpha 1 whatever GL wrote.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    ns::Value drawableProperties_;
    bool opaque_ = false;
};

using EAGLLayerPtr = std::shared_ptr<EAGLLayer>;

}  // namespace ca
