#pragma once
// The one base of the program's own composite views (select bars, input
// rows, the city selector, ...). It adds nothing to the platform view.

#include <memory>

#include "ui/View.h"

class ZelUIView : public ui::View {
    ZEL_VIEW(ZelUIView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
};

using ZelUIViewPtr = std::shared_ptr<ZelUIView>;
