/*
 * Builds and fills the concrete template cells. A cell's initWithFrame creates its fixed views and
 * sets the design height, which heightOfClassNamed reads from a sample; setServiceModel then runs
 * for each service shown, calling the base first so that tdata() answers for the new service. The
 * values come from "tdata" under short keys, mostly t-keys for texts, i-keys for pictures, b-keys
 * for button titles and j-keys for pages. Inner controls look their page up at the moment of the
 * tap and report it through reportButton to the host.
 */
#include "app/home/TemplateCells.h"

#include <cmath>

#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/services/CommonUtil.h"
#include "app/services/ProductHosts.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

// Hosts reach these classes by name through ns::Class::named, so a renamed class also needs the
// names that hosts ask for changed.
ZEL_DEFINE_CLASS(TemplateID1Cell)
ZEL_DEFINE_CLASS(TemplateID2Cell)
ZEL_DEFINE_CLASS(TemplateID3Cell)
ZEL_DEFINE_CLASS(TemplateID4Cell)
ZEL_DEFINE_CLASS(TemplateID5Cell)
ZEL_DEFINE_CLASS(TemplateID6Cell)
ZEL_DEFINE_CLASS(TemplateID7Cell)
ZEL_DEFINE_CLASS(TemplateID8Cell)
ZEL_DEFINE_CLASS(TemplateID9Cell)
ZEL_DEFINE_CLASS(TemplateID10Cell)
ZEL_DEFINE_CLASS(TemplateID11Cell)
ZEL_DEFINE_CLASS(TemplateID12Cell)
ZEL_DEFINE_CLASS(TemplateID15Cell)
ZEL_DEFINE_CLASS(TemplateID16Cell)
ZEL_DEFINE_CLASS(TemplateID17Cell)
ZEL_DEFINE_CLASS(TemplateID18Cell)
ZEL_DEFINE_CLASS(TemplateID19Cell)
ZEL_DEFINE_CLASS(TemplateTicketCell)

namespace template_cells_detail {

using namespace home_layout;

// Scales a design length and rounds it down, which gives whole heights: with a k() of 1.2, 77
// becomes 92.4 and then 92.
double cellFloorLen(double v) { return std::floor(v * k()); }

// The left or right background piece by the cell's tag.
ui::ImagePtr tileSideBackground(long tag) {
    // Odd tags take the right piece, even ones and 0 the left. Comparing with 0 also covers
    // negative odd tags, for which the remainder is -1.
    auto image = ui::Image::imageNamed(tag % 2 != 0 ? "template_bg_right" : "template_bg_left");
    // The insets keep the top and left 5 points unstretched when the piece grows to the size of
    // the tile. A picture that can't be found gives null, and the tile has no background.
    return image ? resizableImage::customizeResizeableImageWithCapInsets(*image, ui::EdgeInsets{5, 5, 0, 0}) : nullptr;
}

// A button without title or picture, used as a clear touch area over other views or as the sender
// of a report.
ui::ButtonPtr cellPlainButton(const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    return b;
}

RoundRectTitleButtonPtr cellTagButton(const cg::Rect& frame) {
    auto b = RoundRectTitleButton::createPlainWithFrame(frame);
    b->titleLabel()->setFont(font(15));
    return b;
}

// A control that reports the page of key with data.
template <class Cell>
void reportOnTap(ui::Control& control, Cell* cell, const char* pageKey, std::function<ns::Value()> data) {
    // The cell owns the control and the control keeps this closure, so a strong pointer would keep
    // the cell alive for good.
    std::weak_ptr<TemplateBaseCollectionViewCell> weak = cell->template self<TemplateBaseCollectionViewCell>();
    control.addTarget(
        [weak, pageKey, data](ui::Control& sender) {
            // The page id is read at the tap, not at setup: the cell has no service yet when it is
            // built, and later shows one after another. The data closures in this file capture the
            // bare cell pointer, which holds because they run only after this lock has succeeded.
            // Without a closure the input is a null value.
            if (auto c = weak.lock()) c->reportButton(&sender, text(c->tdata(), pageKey), data ? data() : ns::Value());
        },
        ui::ControlEventTouchUpInside);
}

// A record's picture: nothing of the picture before while the new one loads.
void showCellPicture(TTTableImageItem& view, const std::string& url) {
    view.setImage(nullptr);
    view.loadURLCenterDefaultImage(url, nullptr);
}

// Puts the header at the top of the cell, across the given width. Views added afterwards lie above
// it, which the header buttons of some cells count on to get the touch.
TemplateHeaderViewPtr cellHeader(ui::View& into, double width, double height) {
    auto h = TemplateHeaderView::createWithFrame(cg::Rect(0, 0, width, len(height)));
    into.addSubview(h);
    return h;
}

}  // namespace template_cells_detail

using namespace template_cells_detail;

// ---- 1 ----

void TemplateID1Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    // The base makes the cell white; both layers are cleared so that the background piece shows
    // with its own edges.
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    // The sample made for measuring has an empty frame, so this view may have no size; the height
    // set at the end must not depend on it.
    bgImageView_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    bgImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bgImageView_);
    iconImageView_ = TTTableImageItem::createWithFrame(rect(20, 23, 33, 33));
    contentView()->addSubview(iconImageView_);
    // Starts 13 after the icon, at 20 + 33 + 13 = 66 in design units. This is a first placement;
    // setServiceModel moves both labels once their texts are known.
    titleLabel_ =
        label(cg::Rect(iconImageView_->frame().maxX() + len(13), len(17), len(110), len(15)), font(15), "5e5e5e");
    contentView()->addSubview(titleLabel_);
    subTitleLabel_ = label(cg::Rect(titleLabel_->frame().origin.x, titleLabel_->frame().maxY() + len(12),
                                    titleLabel_->frame().size.width, len(15)),
                           font(15), "5e5e5e");
    contentView()->addSubview(subTitleLabel_);
    addMarkIcon(cg::Rect(frame.size.width - len(10), len(5), len(8), len(8)));
    setHeight(cellFloorLen(77));
}

void TemplateID1Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    // The tag picks the side, so a host has to set it before it hands over the service.
    bgImageView_->setImage(tileSideBackground(tag()));
    iconImageView_->loadURLCenterDefaultImage(text(d, "ia"), nullptr);
    UIView_ZelExtend::setLeft(*iconImageView_, len(20));
    // 38.5 is half of the design height 77, which centres the icon.
    UIView_ZelExtend::setCenterY(*iconImageView_, len(38.5));
    titleLabel_->setText(text(d, "ta"));
    // Fitting comes between setting the text and placing the label, because the edges set next
    // depend on the label's new size.
    fit(*titleLabel_);
    UIView_ZelExtend::setLeft(*titleLabel_, iconImageView_->frame().maxX() + len(13));
    // With the icon 33 high and centred at 38.5 it spans 22 to 55, so the title's top comes to
    // 19.5.
    UIView_ZelExtend::setTop(*titleLabel_, iconImageView_->frame().origin.y - len(2.5));
    subTitleLabel_->setText(text(d, "tb"));
    fit(*subTitleLabel_);
    UIView_ZelExtend::setLeft(*subTitleLabel_, titleLabel_->frame().origin.x);
    // Placed by its bottom edge, 2.5 below the icon's at 57.5, so the two lines frame the icon
    // evenly whatever their heights.
    UIView_ZelExtend::setBottom(*subTitleLabel_, iconImageView_->frame().maxY() + len(2.5));
}

// ---- 2 ----

void TemplateID2Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = cellHeader(*contentView(), W, 54);
    firstLabel_ = label(rect(60, 74, 205, 17), font(16), "858585");
    secondLabel_ = label(rect(60, 105, 205, 17), font(16), "858585");
    contentView()->addSubview(firstLabel_);
    contentView()->addSubview(secondLabel_);
    // Starting 104 from the right edge and 82 wide, it leaves a margin of 22.
    contentButton_ = cellTagButton(cg::Rect(W - len(104), len(80), len(82), len(27)));
    // Disabled and without a target: it shows the "bu" text and reports nothing itself.
    contentButton_->setEnabled(false);
    contentView()->addSubview(contentButton_);
    setHeight(cellFloorLen(159));
}

// The texts are set without a check, so a service lacking one replaces what the reused cell showed
// before.
void TemplateID2Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    firstLabel_->setText(text(d, "tb"));
    secondLabel_->setText(text(d, "tc"));
    contentButton_->setTitle(text(d, "bu"), ui::ControlStateNormal);
}

// ---- 3 ----

void TemplateID3Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    bgImageView_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    bgImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bgImageView_);
    iconImageView_ = TTTableImageItem::createWithFrame(rect(20, 24, 33, 33));
    contentView()->addSubview(iconImageView_);
    addMarkIcon(cg::Rect(frame.size.width - len(10), len(5), len(8), len(8)));
    // As high as the cell's frame, so the single line sits in the vertical middle without being
    // moved when a service arrives.
    titleLabel_ = label(cg::Rect(len(78), 0, len(100), frame.size.height), font(17), "5e5e5e");
    contentView()->addSubview(titleLabel_);
    setHeight(cellFloorLen(77));
}

// Same tag rule as for the first template: the side is chosen here, at the time the service is
// set.
void TemplateID3Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    bgImageView_->setImage(tileSideBackground(tag()));
    iconImageView_->loadURLCenterDefaultImage(text(tdata(), "ia"), nullptr);
    titleLabel_->setText(text(tdata(), "ta"));
}

// ---- 4 ----

void TemplateID4Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    addMarkIcon(cg::Rect(W - len(10), len(5), len(8), len(8)));
    headerView_ = cellHeader(*contentView(), W, 46);
    headerView_->setUserInteractionEnabled(true);
    // The header view holds the recognizer and the cell holds the header, so the closure must not
    // own the cell.
    std::weak_ptr<TemplateID4Cell> weak = self<TemplateID4Cell>();
    headerView_->addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto c = weak.lock()) c->headerViewClick();
        }));
    // 17 free on either side, and from 69 down to 139 within the design height of 162.
    contentImageView_ = TTTableImageItem::createWithFrame(cg::Rect(len(17), len(69), W - len(34), len(70)));
    contentImageView_->setImage(ui::Image::imageNamed("template4"));
    contentView()->addSubview(contentImageView_);
    setHeight(len(162));
}

void TemplateID4Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    // The base call has to come first: it sets the page input from the "ju" member, which the last
    // line of this method may replace.
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    if (has(d, "im")) contentImageView_->loadURLCenterDefaultImage(text(d, "im"), nullptr);
    // Selection passes the whole "pm" object when it has no "ju".
    if (auto pm = pmObject(d); pm && !pm->contains("ju")) setNextViewControllerInputData(*pm);
}

// A tap on the header reports the page under "ja", whereas a tap on the whole cell opens the one
// under "ju". The input is the "ju" member of "pm" when there is one, else the whole object, and
// stays null without "pm".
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
            // The session id is appended as plain text at the very end, so the address has to
            // finish where it belongs: with the id "ab12", "p?s=" becomes "p?s=ab12". The flag, a
            // non-empty id and the host check must all hold, otherwise the address goes out
            // unchanged.
            if (data["suffixNeeded"].intValue() == 1 && sid && !sid->empty() && productHosts::isSecureProductURL(url))
                data.set("url", url + *sid);
        }
    }
    // The title is added for this one page id, found under either key. The dictionary test comes
    // first because null or plain text input can't take a member.
    if (data.isDictionary() && (text(d, "ja") == "200200" || text(d, "ju") == "200200"))
        data.set("title", text(d, "title"));
    // The header is a view and no control, so an empty button stands in as the sender. It is owned
    // here and released when the method ends; a delegate must not keep the bare pointer.
    auto button = cellPlainButton(cg::RectZero);
    reportButton(button.get(), text(d, "ja"), data);
}

// ---- 5 ----

void TemplateID5Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentImageView_ = TTTableImageItem::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    // Stretches the picture over the whole frame without keeping its proportions.
    contentImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    contentView()->addSubview(contentImageView_);
    setHeight(cellFloorLen(340));
}

// The picture address is under "ia" here, while the next template reads "im".
void TemplateID5Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    showCellPicture(*contentImageView_, text(tdata(), "ia"));
}

// ---- 6 ----

void TemplateID6Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    iconImageView_ = TTTableImageItem::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    contentView()->addSubview(iconImageView_);
    titleLabel_ = label(cg::Rect(0, len(17), frame.size.width, len(14)), font(14), "5e5e5e");
    contentView()->addSubview(titleLabel_);
    setHeight(cellFloorLen(190));
}

void TemplateID6Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    // Shows the whole picture in its own proportions, which may leave bands beside it.
    iconImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    showCellPicture(*iconImageView_, text(tdata(), "im"));
}

// ---- 7 ----

void TemplateID7Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    headerView_ = cellHeader(*contentView(), frame.size.width, 46);
    // Begins where the header ends. The width is taken from the screen: 55 to the left and 17 to
    // the right make the 72, which fits a cell as wide as the screen.
    contentLabel_ =
        label(cg::Rect(len(55), headerView_->frame().size.height, ZelScreenMetrics::screenWidth() - len(72), len(70)),
              font(15), "858585");
    // 0 lifts the limit on lines; the frame's height of 70 still bounds what can be seen, from 46
    // to 116 of the 121.
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    contentView()->addSubview(contentLabel_);
    setHeight(cellFloorLen(121));
}

void TemplateID7Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    headerView_->fill(tdata());
    // An empty or "(null)" text from the server leaves nothing on the cell.
    const std::string tb = text(tdata(), "tb");
    contentLabel_->setText(CommonUtil::isNullOrEmptyString(tb) ? std::string() : tb);
}

// ---- 8 ----

void TemplateID8Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    // The buttons are placed from the screen's width instead of the frame's, so this cell is meant
    // to span the whole screen.
    const double S = ZelScreenMetrics::screenWidth();
    headerView_ = cellHeader(*contentView(), frame.size.width, 54);
    headerView_->setUserInteractionEnabled(true);
    // Weak for the same reason as in the fourth template: cell, header and recognizer would
    // otherwise hold each other.
    std::weak_ptr<TemplateID8Cell> weak = self<TemplateID8Cell>();
    headerView_->addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto c = weak.lock()) {
                auto button = cellPlainButton(cg::RectZero);
                c->reportButton(button.get(), text(c->tdata(), "ju"), pmMember(c->tdata(), "ja"));
            }
        }));
    // The two rows are alike: 80 wide and starting 102 from the right leaves 22 free, with the
    // buttons at 67 to 94 and 125 to 152.
    contentButtonFirst_ = cellTagButton(cg::Rect(S - len(102), len(67), len(80), len(27)));
    // One key serves twice: "ja" in "tdata" names the page, and the "ja" member of "pm" is its
    // input. The second button does the same with "jb".
    reportOnTap(*contentButtonFirst_, this, "ja", [this] { return pmMember(tdata(), "ja"); });
    contentView()->addSubview(contentButtonFirst_);
    contentLabelFirst_ = label(rect(55, 74, 200, 15), font(15), "858585");
    contentLabelFirst_->setNumberOfLines(0);
    contentView()->addSubview(contentLabelFirst_);
    contentButtonSecond_ = cellTagButton(cg::Rect(S - len(102), len(125), len(80), len(27)));
    reportOnTap(*contentButtonSecond_, this, "jb", [this] { return pmMember(tdata(), "jb"); });
    contentView()->addSubview(contentButtonSecond_);
    contentLabelSecond_ = label(rect(55, 128, 200, 15), font(15), "858585");
    contentLabelSecond_->setNumberOfLines(0);
    contentView()->addSubview(contentLabelSecond_);
    setHeight(cellFloorLen(159));
}

// Nothing has to be wired again for a new service, because the button closures read tdata() when
// touched.
void TemplateID8Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    contentButtonFirst_->setTitle(text(d, "bu"), ui::ControlStateNormal);
    contentButtonSecond_->setTitle(text(d, "bv"), ui::ControlStateNormal);
    contentLabelFirst_->setText(text(d, "tb"));
    contentLabelSecond_->setText(text(d, "tc"));
}

// ---- 9 ----

void TemplateID9Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = cellHeader(*contentView(), W, 46);
    // Taller than the 46 of the header so that it reaches down to 54, where the content button
    // begins; the two touch areas then cover the cell without a gap.
    headerButton_ = cellPlainButton(cg::Rect(0, 0, W, len(54)));
    // No data closure, so the header opens its page with a null input.
    reportOnTap(*headerButton_, this, "ju", nullptr);
    contentView()->addSubview(headerButton_);
    // Spans from 90 to 17 before the right edge.
    contentImageView_ = TTTableImageItem::createWithFrame(cg::Rect(W - len(90), len(69), len(73), len(56)));
    contentView()->addSubview(contentImageView_);
    // The texts run from 55 to 118 before the right edge, which leaves 28 before the picture.
    contentLabelFirst_ = label(cg::Rect(len(55), len(69), W - len(173), len(18)), font(15), "5e5e5e");
    contentLabelSecond_ = label(cg::Rect(len(55), len(99), W - len(173), len(18)), font(13), "858585");
    contentLabelThird_ = label(cg::Rect(len(55), len(124), W - len(173), len(18)), font(13), "858585");
    contentView()->addSubview(contentLabelFirst_);
    contentView()->addSubview(contentLabelSecond_);
    contentView()->addSubview(contentLabelThird_);
    // Added last, so it lies over the picture and the labels and takes their touches. 54 + 105
    // gives the design height of 159.
    contentFirstButton_ = cellPlainButton(cg::Rect(0, len(54), W, len(105)));
    reportOnTap(*contentFirstButton_, this, "ja", [this] { return pmMember(tdata(), "ja"); });
    contentView()->addSubview(contentFirstButton_);
    setHeight(cellFloorLen(159));
}

void TemplateID9Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    // The old picture is cleared first, so a slow load doesn't show the picture of another service
    // beside the new texts.
    showCellPicture(*contentImageView_, text(d, "im"));
    contentLabelFirst_->setText(text(d, "tb"));
    contentLabelSecond_->setText(text(d, "tc"));
    contentLabelThird_->setText(text(d, "td"));
}

// ---- 10 ----

void TemplateID10Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = cellHeader(*contentView(), W, 54);
    // Lies over the header and takes its touches, ending where the two content buttons start.
    headerButton_ = cellPlainButton(cg::Rect(0, 0, W, len(54)));
    reportOnTap(*headerButton_, this, "ju", nullptr);
    contentView()->addSubview(headerButton_);
    // Two columns of equal size, at 55 to 142 and 169 to 256.
    contentImageViewFirst_ = TTTableImageItem::createWithFrame(rect(55, 67, 87, 65));
    contentImageViewSecond_ = TTTableImageItem::createWithFrame(rect(169, 67, 87, 65));
    contentView()->addSubview(contentImageViewFirst_);
    contentView()->addSubview(contentImageViewSecond_);
    // As wide as its picture and centred, so a short caption stays in the middle; it starts 7
    // below the picture, since 67 + 65 + 7 = 139.
    contentLabelFirst_ = label(rect(55, 139, 87, 13), font(13), "9f9f9f", ui::TextAlignment::Center);
    contentLabelSecond_ = label(rect(169, 139, 87, 13), font(13), "9f9f9f", ui::TextAlignment::Center);
    contentView()->addSubview(contentLabelFirst_);
    contentView()->addSubview(contentLabelSecond_);
    // The buttons meet at 154 and lie above pictures and captions, so a touch between the columns
    // still goes to one of them.
    contentFirstButton_ = cellPlainButton(rect(54, 54, 100, 105));
    reportOnTap(*contentFirstButton_, this, "ja", [this] { return pmMember(tdata(), "ja"); });
    contentSecondButton_ = cellPlainButton(rect(154, 54, 100, 105));
    reportOnTap(*contentSecondButton_, this, "jb", [this] { return pmMember(tdata(), "jb"); });
    contentView()->addSubview(contentFirstButton_);
    contentView()->addSubview(contentSecondButton_);
    setHeight(cellFloorLen(159));
}

// The first column uses "im" and "tb", the second "in" and "tc"; their pages are "ja" and "jb".
void TemplateID10Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    showCellPicture(*contentImageViewFirst_, text(d, "im"));
    showCellPicture(*contentImageViewSecond_, text(d, "in"));
    contentLabelFirst_->setText(text(d, "tb"));
    contentLabelSecond_->setText(text(d, "tc"));
}

// ---- 11 ----

void TemplateID11Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = cellHeader(*contentView(), W, 54);
    headerButton_ = cellPlainButton(cg::Rect(0, 0, W, len(54)));
    reportOnTap(*headerButton_, this, "ju", nullptr);
    contentView()->addSubview(headerButton_);
    addMarkIcon(cg::Rect(W - len(10), len(5), len(8), len(8)));
    // The mark is made but starts hidden, and setServiceModel leaves that state alone.
    markIconImageView()->setHidden(true);
    // 54 + 13 puts the pictures at 67; measuring from the header keeps them in step if its height
    // changes.
    const double top = headerView_->frame().size.height + len(13);
    contentImageViewFirst_ = TTTableImageItem::createWithFrame(cg::Rect(len(60), top, len(87), len(65)));
    // Each further picture is placed from the one before: 60 to 147, then 160 to 247, then 260 to
    // 347.
    contentImageViewSecond_ = TTTableImageItem::createWithFrame(
        cg::Rect(contentImageViewFirst_->frame().maxX() + len(13), top, len(87), len(65)));
    contentImageViewThird_ = TTTableImageItem::createWithFrame(
        cg::Rect(contentImageViewSecond_->frame().maxX() + len(13), top, len(87), len(65)));
    int i = 0;
    // Goes through the addresses of the three members, which have to be filled before the loop.
    // Each round adds a picture, then its caption, and stores the caption in the label member with
    // the same position.
    for (const auto* image : {&contentImageViewFirst_, &contentImageViewSecond_, &contentImageViewThird_}) {
        contentView()->addSubview(*image);
        const cg::Rect f = (*image)->frame();
        auto caption = label(cg::Rect(f.origin.x, f.maxY() + len(i == 0 ? 7 : 8), f.size.width, len(14)), font(13),
                             "9f9f9f", ui::TextAlignment::Center);
        contentView()->addSubview(caption);
        (i == 0 ? contentLabelFirst_ : i == 1 ? contentLabelSecond_ : contentLabelThird_) = caption;
        // Raised last, because both the gap above the caption and the choice of label member use
        // the current number.
        ++i;
    }
    const double buttonsTop = headerView_->frame().size.height;
    // The areas of 100 run 54 to 154, 154 to 254 and 254 to 354, so each contains its own picture
    // with a few points to spare.
    contentFirstButton_ = cellPlainButton(cg::Rect(len(54), buttonsTop, len(100), len(105)));
    contentSecondButton_ = cellPlainButton(cg::Rect(len(154), buttonsTop, len(100), len(105)));
    contentThirdButton_ = cellPlainButton(cg::Rect(len(254), buttonsTop, len(100), len(105)));
    reportOnTap(*contentFirstButton_, this, "ja", [this] { return pmMember(tdata(), "ja"); });
    reportOnTap(*contentSecondButton_, this, "jb", [this] { return pmMember(tdata(), "jb"); });
    reportOnTap(*contentThirdButton_, this, "jc", [this] { return pmMember(tdata(), "jc"); });
    // Added after pictures and captions; below them in the order, the buttons could be covered.
    contentView()->addSubview(contentFirstButton_);
    contentView()->addSubview(contentSecondButton_);
    contentView()->addSubview(contentThirdButton_);
    setHeight(cellFloorLen(159));
}

// Column by column the keys are "im" and "tb", "in" and "tc", "io" and "td". A missing one clears
// its place instead of keeping the old content.
void TemplateID11Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    showCellPicture(*contentImageViewFirst_, text(d, "im"));
    showCellPicture(*contentImageViewSecond_, text(d, "in"));
    showCellPicture(*contentImageViewThird_, text(d, "io"));
    contentLabelFirst_->setText(text(d, "tb"));
    contentLabelSecond_->setText(text(d, "tc"));
    contentLabelThird_->setText(text(d, "td"));
}

// ---- 12 ----

void TemplateID12Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = cellHeader(*contentView(), W, 54);
    // 102 from the right edge and 82 wide leaves 20 free.
    contentButton_ = cellTagButton(cg::Rect(W - len(102), len(69), len(82), len(27)));
    // Serves as a label for "bu"; no target is attached, so a page is opened by selecting the
    // cell.
    contentButton_->setEnabled(false);
    contentView()->addSubview(contentButton_);
    // Runs from 55 to 127 before the right edge, 25 short of the button.
    contentLabel_ = label(cg::Rect(len(55), len(77), W - len(182), len(15)), font(15), "858585");
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);
    setHeight(cellFloorLen(121));
}

void TemplateID12Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    headerView_->fill(tdata());
    contentButton_->setTitle(text(tdata(), "bu"), ui::ControlStateNormal);
    contentLabel_->setText(text(tdata(), "tb"));
}

// ---- 15 ----

void TemplateID15Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    headerView_ = cellHeader(*contentView(), frame.size.width, 54);
    const double top = headerView_->frame().size.height + len(13);
    contentImageView_ = TTTableImageItem::createWithFrame(cg::Rect(len(60), top, len(45), len(45)));
    // Half the side of a square makes a circle.
    contentImageView_->layer()->setCornerRadius(len(45) / 2);
    // The radius shapes the layer's background and border; without clipping, the picture would
    // still show its square corners.
    contentImageView_->setClipsToBounds(true);
    contentImageView_->setImage(ui::Image::imageNamed("template_defaulteheader"));
    contentView()->addSubview(contentImageView_);
    const cg::Rect a = contentImageView_->frame();
    // Takes its top and height from the portrait, so name and time sit level with its middle.
    nameLabel_ = label(cg::Rect(a.maxX() + len(10), a.origin.y, len(100), a.size.height), font(16), "5e5e5e");
    // Ends 20 before the right edge of the screen, not of the frame, which suits a cell as wide as
    // the screen.
    timeLabel_ = label(cg::Rect(ZelScreenMetrics::screenWidth() - len(144), a.origin.y, len(124), a.size.height),
                       font(14), "858585");
    // Lies 10 below the portrait: 67 + 45 + 10 = 122, and its 33 end at 155 within 159.
    contentLabel_ = label(cg::Rect(a.origin.x, a.maxY() + len(10), len(280), len(33)), font(15), "858585");
    contentLabel_->setNumberOfLines(0);
    // Breaks at any character, so a long text without spaces fills its lines.
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(timeLabel_);
    contentView()->addSubview(contentLabel_);
    setHeight(cellFloorLen(159));
}

void TemplateID15Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    headerView_->fill(d);
    // Hands over the default portrait with the address, where other cells clear their picture
    // through showCellPicture.
    contentImageView_->loadURL(text(d, "im"), ui::Image::imageNamed("template_defaulteheader"));
    nameLabel_->setText(text(d, "tb"));
    timeLabel_->setText(text(d, "tc"));
    contentLabel_->setText(text(d, "td"));
}

// ---- 16 ----

void TemplateID16Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    headerView_ = cellHeader(*contentView(), frame.size.width, 54);
    // Two fixed rows of 25, at 77 to 102 and 122 to 147.
    firstLabel_ = label(rect(55, 77, 170, 25), font(13), "858585");
    secondLabel_ = label(rect(55, 122, 170, 25), font(13), "858585");
    contentView()->addSubview(firstLabel_);
    contentView()->addSubview(secondLabel_);
    setHeight(cellFloorLen(159));
}

void TemplateID16Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    headerView_->fill(tdata());
    firstLabel_->setText(text(tdata(), "tb"));
    secondLabel_->setText(text(tdata(), "tc"));
}

// ---- 17 ----

void TemplateID17Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    bgImageView_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    bgImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bgImageView_);
    iconImageView_ = TTTableImageItem::createWithFrame(rect(24, 25, 33, 33));
    // Replaces the top of 25 given above: centred at 38.5, an icon 33 high starts at 22.
    UIView_ZelExtend::setCenterY(*iconImageView_, len(38.5));
    contentView()->addSubview(iconImageView_);
    addMarkIcon(cg::Rect(frame.size.width - len(10), len(5), len(8), len(8)));
    titleLabel_ = label(cg::Rect(iconImageView_->frame().maxX() + len(13), 0, len(100), len(18)), font(15), "5e5e5e");
    // Centres both lines as one block: 77 less 18, 15 and the gap of 10 leaves 34, so 17 stay free
    // above and below.
    UIView_ZelExtend::setTop(*titleLabel_, (len(77) - len(18) - len(15) - len(10)) / 2);
    subTitleLabel_ = label(
        cg::Rect(iconImageView_->frame().maxX() + len(10), titleLabel_->frame().maxY() + len(10), len(100), len(15)),
        font(12), "858585");
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(subTitleLabel_);
    setHeight(len(77));
}

// Places everything anew from the icon outwards, so the order matters: the icon moves first, the
// title follows its edges, and the subtitle takes its left side from the title.
void TemplateID17Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    titleLabel_->setText(text(d, "ta"));
    subTitleLabel_->setText(text(d, "tb"));
    iconImageView_->loadURLCenterDefaultImage(text(d, "ia"), nullptr);
    // Both labels are fitted before they are placed, since setting the bottom edge relies on the
    // final height.
    fit(*titleLabel_);
    fit(*subTitleLabel_);
    // Moves the icon from 24 to 20, which brings the title to 20 + 33 + 13 = 66.
    UIView_ZelExtend::setLeft(*iconImageView_, len(20));
    UIView_ZelExtend::setCenterY(*iconImageView_, len(38.5));
    UIView_ZelExtend::setLeft(*titleLabel_, iconImageView_->frame().maxX() + len(13));
    UIView_ZelExtend::setTop(*titleLabel_, iconImageView_->frame().origin.y - len(2.5));
    UIView_ZelExtend::setLeft(*subTitleLabel_, titleLabel_->frame().origin.x);
    UIView_ZelExtend::setBottom(*subTitleLabel_, iconImageView_->frame().maxY() + len(2));
    bgImageView_->setImage(tileSideBackground(tag()));
}

// ---- 18, 19 ----

void TemplateID18Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::clearColor());
    bgImageView_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    bgImageView_->setImage(ui::Image::imageNamed("template_id_18_cell_bg_img"));
    contentView()->addSubview(bgImageView_);
    // The labels belong to the background view, so their positions count from its corner. They get
    // no size here because it depends on the text.
    for (auto* l : {&label1_, &label2_, &label3_}) {
        *l = label(cg::RectZero, font(15), "ffffff");
        bgImageView_->addSubview(*l);
    }
    setHeight(cellFloorLen(190));
}

// Stacks up to three lines from the top down, each placed by the measured end of the one before.
// lineCount(), firstTop() and lineGap() set the shape; a count above 3 still shows three lines.
void TemplateID18Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const char* keys[] = {"ta", "tb", "tc"};
    ui::Label* labels[] = {label1_.get(), label2_.get(), label3_.get()};
    double top = len(firstTop());
    for (int i = 0; i < 3; ++i) {
        // Set in both directions and before the skip: with a count of 2, the third label is hidden
        // and left without a new frame or text.
        labels[i]->setHidden(i >= lineCount());
        if (i >= lineCount()) continue;
        // Starts without a size; fit then takes the size from the text set in between.
        labels[i]->setFrame(cg::Rect(len(34), top, 0, 0));
        labels[i]->setText(text(tdata(), keys[i]));
        fit(*labels[i]);
        // Read after fitting, or the height would still be 0. In design units, a line at 60 that
        // is 18 high with a gap of 10 puts the next at 88.
        top = labels[i]->frame().maxY() + len(lineGap());
    }
}
