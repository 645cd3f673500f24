/*
 * Lays out a header and a wide picture, then adds to the base's binding its own picture load and
 * input data. A tap on the header goes through headerViewClick, which picks the input from "pm"
 * and reports page "ja".
 */
#include "app/home/TemplateID4Cell.h"

#include "app/services/ProductHosts.h"
#include "app/storage/LocalDataManager.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(TemplateID4Cell)

using namespace home_layout;

void TemplateID4Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double W = frame.size.width;
    addMarkIcon(cg::Rect(W - len(10), len(5), len(8), len(8)));
    headerView_ = addHeader(W, 46);
    // The cast holds because onTap hands the action the same cell it was called on.
    onTap(*headerView_, [](TemplateLayoutCell& c) { static_cast<TemplateID4Cell&>(c).headerViewClick(); });
    contentImageView_ = TTTableImageItem::createWithFrame(cg::Rect(len(17), len(69), W - len(34), len(70)));
    contentImageView_->setImage(ui::Image::imageNamed("template4"));
    contentView()->addSubview(contentImageView_);
    setHeight(len(162));
}

void TemplateID4Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateLayoutCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    if (has(d, "im")) contentImageView_->loadURLCenterDefaultImage(text(d, "im"), nullptr);
    // Selection passes the whole "pm" object when it has no "ju".
    if (auto pm = pmObject(d); pm && !pm->contains("ju")) setNextViewControllerInputData(*pm);
}

// Input is the "ju" member of "pm" if there is one, otherwise "pm" itself; without "pm" it stays a
// null value and the page is still reported.
void TemplateID4Cell::headerViewClick() {
    if (!delegate()) return;
    const ns::Value& d = tdata();
    ns::Value data;
    if (auto pm = pmObject(d)) {
        if (pm->contains("ju")) {
            data = (*pm)["ju"];
        } else {
            data = *pm;
            // The session id goes only to the product's own secure pages.
            const std::string url = data["url"].stringValue();
            auto sid = LocalDataManager::getSID();
            // The id is joined to the address with nothing between, and only if all four
            // conditions hold.
            if (data["suffixNeeded"].intValue() == 1 && sid && !sid->empty() && productHosts::isSecureProductURL(url))
                data.set("url", url + *sid);
        }
    }
    // Null input is left alone, as only a dictionary can take the title.
    if (data.isDictionary() && (text(d, "ja") == "200200" || text(d, "ju") == "200200"))
        data.set("title", text(d, "title"));
    reportPage(text(d, "ja"), data);
}
