#pragma once
// The collection view of the template pages: a cell identifier that names no
// class of the program gives the blank TemplateID0Cell instead of failing.

#include <memory>

#include "ui/CollectionView.h"

class ZelCollectionView : public ui::CollectionView {
    ZEL_VIEW(ZelCollectionView, ui::CollectionView)
public:
    // Registers the blank cell under its own name, so template 0 dequeues too.
    void initWithFrame(const cg::Rect& frame, ui::CollectionViewLayoutPtr layout) override;
    ui::CollectionViewCellPtr dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                     const ui::IndexPath& indexPath) override;
};

using ZelCollectionViewPtr = std::shared_ptr<ZelCollectionView>;
