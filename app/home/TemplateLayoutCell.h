#pragma once
// The base of the template cells of templates 1 to 19: what each of them
// lays out goes through it. A view made here is added to the content view at
// once, so a cell's views stand in the order of its calls; one given a key
// of the service's "tdata" is filled from it again at every setServiceModel
// (so a reused cell shows nothing of the service before), in the order the
// views were made. Controls report their page id as text to the delegate.
// Lengths are on the 375-point design.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/home/HomeLayout.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/home/TemplateHeaderView.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TemplateLayoutCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateLayoutCell, TemplateBaseCollectionViewCell)
public:
    // Keeps the service, then runs every fill in order.
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    // Reports as a control does, for a tap that is not on a control.
    void reportPage(const std::string& pageId, const ns::Value& data);

protected:
    using Fill = std::function<void(const ns::Value& tdata)>;

    // floor(v * k): the design height of most cells.
    static double floorLen(double v);

    // A fill of the cell's own, run after those given before it.
    void bind(Fill fill);

    // The title row across width, design height tall, filled from the service.
    TemplateHeaderViewPtr addHeader(double width, double height);
    // A label; with a key, its text is the text under the key.
    ui::LabelPtr addLabel(const cg::Rect& frame, double fontSize, std::string_view hex, const char* key = nullptr,
                          ui::TextAlignment alignment = ui::TextAlignment::Left);
    // A picture; with a key, the picture at the address under the key, with
    // nothing of the one before while it loads.
    TTTableImageItemPtr addPicture(const cg::Rect& frame, const char* key = nullptr);
    // An invisible button that reports the page under pageKey, with the "pm"
    // member dataKey as input (none without a dataKey).
    ui::ButtonPtr addPageButton(const cg::Rect& frame, const char* pageKey, const char* dataKey);
    // A plain rounded tag in the font of 15 titled with the text under key.
    RoundRectTitleButtonPtr addTagButton(const cg::Rect& frame, const char* titleKey);

    // The tiles: a clear cell on the left or right background piece (by the
    // cell's tag, its item index) ...
    ui::ImageViewPtr addTileBackground(const cg::Rect& frame);
    // ... and the icon from "ia".
    TTTableImageItemPtr addTileIcon(const cg::Rect& frame);

    // A control that reports the page under pageKey with the "pm" member
    // dataKey (none without one).
    void reportOnTap(ui::Control& control, const char* pageKey, const char* dataKey);
    // A tap on the view runs the action on this cell (while it lives).
    void onTap(ui::View& view, std::function<void(TemplateLayoutCell& cell)> action);

private:
    std::vector<Fill> fills_;
};
