/*
 * Gives template cells their shared behaviour: a service goes in, the page to open and its input
 * come out, and touches on inner controls pass to the delegate. It also answers how high a cell
 * class is, by building a sample and remembering the result.
 */
#include "app/home/TemplateBaseCollectionViewCell.h"

#include <map>
#include <mutex>
#include <utility>

#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/home/HomeLayout.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(TemplateBaseCollectionViewCell, [](auto& c) {
    using C = TemplateBaseCollectionViewCell;
    c.property("height", &C::height, &C::setHeight);
    c.property("width", &C::width, &C::setWidth);
    c.property("nextViewControllerID", &C::nextViewControllerID, &C::setNextViewControllerID);
    c.property("nextViewControllerInputData", &C::nextViewControllerInputData, &C::setNextViewControllerInputData);
})
ZEL_DEFINE_CLASS(TemplateID0Cell)

void TemplateBaseCollectionViewCell::initWithFrame(const cg::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
}

// The shared null value lets callers hold a reference even without a service.
const ns::Value& TemplateBaseCollectionViewCell::tdata() const {
    static const ns::Value none;
    return serviceModel_ ? serviceModel_->tdata() : none;
}

void TemplateBaseCollectionViewCell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    serviceModel_ = std::move(service);
    // Both lines read tdata(), so the service has to be stored first.
    nextViewControllerID_ = home_layout::text(tdata(), "ju");
    nextViewControllerInputData_ = home_layout::pmMember(tdata(), "ju");
}

void TemplateBaseCollectionViewCell::reportButton(ui::Control* button, const std::string& pageId,
                                                  const ns::Value& data) {
    if (auto d = delegate()) d->templateCellButtonClick(*this, button, pageId, data);
}

// The lock is released while the sample cell is built; two threads may then both build one, and
// emplace keeps the first height.
double TemplateBaseCollectionViewCell::heightOfClassNamed(const std::string& className) {
    const ns::Class* cls = ns::Class::named(className);
    // Unknown names and classes that are no template cells give 0 and are not remembered.
    if (!cls || !cls->isSubclassOfClass(classObject())) return 0;
    // A class's design height follows from the screen's width alone, and a
    // layout asks for it once per item: one fresh cell (its labels, pictures)
    // per class and width, not per item.
    static std::mutex mutex;
    static std::map<std::pair<std::string, double>, double> heights;
    // k() is part of the key, so a changed scale measures afresh.
    const std::pair<std::string, double> key{className, home_layout::k()};
    {
        std::lock_guard lock(mutex);
        if (auto it = heights.find(key); it != heights.end()) return it->second;
    }
    auto cell = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cls->createInstance());
    const double height = cell ? cell->height() : 0;
    std::lock_guard lock(mutex);
    heights.emplace(key, height);
    return height;
}

void TemplateBaseCollectionViewCell::addMarkIcon(const cg::Rect& frame) {
    markIconImageView_ = TTTableImageItem::createWithFrame(frame);
    markIconImageView_->setImage(ui::Image::imageNamed("home_message_notice.png"));
    contentView()->addSubview(markIconImageView_);
}

void TemplateID0Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    // Overrides nothing in the base; it states the height that the sample reports.
    setHeight(0);
}
