#include "app/widgets/SelectCityTableViewCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(SelectCityTableViewCell)

namespace select_city_cell_detail {

double S(double v) { return ZelScreenMetrics::length375(v); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }

ui::ButtonPtr cityButton(const cg::Rect& frame, bool right) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->titleLabel()->setTextAlignment(right ? ui::TextAlignment::Right : ui::TextAlignment::Left);
    b->setContentHorizontalAlignment(right ? ui::ControlContentHorizontalAlignment::Right
                                           : ui::ControlContentHorizontalAlignment::Left);
    b->titleLabel()->setFont(font(23));
    b->setTitleColor(qorinColor::hexColor("5f5f5f"), ui::ControlStateNormal);
    return b;
}

}  // namespace select_city_cell_detail

void SelectCityTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using namespace select_city_cell_detail;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = ZelScreenMetrics::screenWidth();
    const auto& content = contentView();

    auto caption = [&](const cg::Rect& frame, const char* text, bool right) {
        auto l = ui::Label::createWithFrame(frame);
        l->setTextColor(qorinColor::hexColor("#858585"));
        l->setFont(font(15));
        l->setText(text);
        if (right) l->setTextAlignment(ui::TextAlignment::Right);
        content->addSubview(l);
        return l;
    };
    auto dept = caption({S(20), S(30), S(135), S(15)}, "出发城市", false);
    auto dest = caption({W - S(135) - S(20), S(30), S(135), S(15)}, "到达城市", true);

    const cg::Rect d = dept->frame();
    deptCityButton_ = cityButton({d.origin.x, d.origin.y + d.size.height, d.size.width, S(45)}, false);
    content->addSubview(deptCityButton_);
    const cg::Rect b = deptCityButton_->frame();
    const double lineY = b.origin.y + b.size.height + S(3);
    auto line = [&](double x, double width) {
        auto v = ui::View::createWithFrame({x, lineY, width, 0.5});
        v->setBackgroundColor(qorinColor::hexColor("#e6e6e6"));
        content->addSubview(v);
    };
    line(b.origin.x, b.size.width);
    destCityButton_ = cityButton({dest->frame().origin.x, b.origin.y, b.size.width, b.size.height}, true);
    content->addSubview(destCityButton_);
    line(destCityButton_->frame().origin.x, b.size.width);

    changeCityButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    changeCityButton_->setFrame({W / 2 - S(19), S(38), S(38), S(38)});
    changeCityButton_->setImage(ui::Image::imageNamed("searchticket"), ui::ControlStateNormal);
    content->addSubview(changeCityButton_);
}

void SelectCityTableViewCell::setDeptCity(std::shared_ptr<City> city) {
    deptCity_ = std::move(city);
    deptCityButton_->setTitle(deptCity_ ? deptCity_->cNbabla : std::nullopt, ui::ControlStateNormal);
}

void SelectCityTableViewCell::setDestCity(std::shared_ptr<City> city) {
    destCity_ = std::move(city);
    destCityButton_->setTitle(destCity_ ? destCity_->cNbabla : std::nullopt, ui::ControlStateNormal);
}
