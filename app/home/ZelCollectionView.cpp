/*
 * Gives a fallback cell for an identifier that names no known class, so a template this app does
 * not have still yields a cell.
 */
#include "app/home/ZelCollectionView.h"

#include "app/home/TemplateBaseCollectionViewCell.h"

ZEL_DEFINE_CLASS(ZelCollectionView)

void ZelCollectionView::initWithFrame(const cg::Rect& frame, ui::CollectionViewLayoutPtr layout) {
    ui::CollectionView::initWithFrame(frame, std::move(layout));
    registerClass(&TemplateID0Cell::classObject(), "TemplateID0Cell");
}

ui::CollectionViewCellPtr ZelCollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                    const ui::IndexPath& indexPath) {
    // Only the class's existence is checked; the identifier itself must still have been registered
    // by the caller.
    if (ns::Class::named(identifier))
        return ui::CollectionView::dequeueReusableCellWithReuseIdentifier(identifier, indexPath);
    registerClass(&TemplateID0Cell::classObject(), "TemplateID0Cell");
    return ui::CollectionView::dequeueReusableCellWithReuseIdentifier("TemplateID0Cell", indexPath);
}
