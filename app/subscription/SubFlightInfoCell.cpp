/*
 * Shows a receiver's role as a coloured corner with an icon. initWithStyle builds the views and
 * has to run before initUI, which only swaps the two images.
 */
#include "app/subscription/SubFlightInfoCell.h"

#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SubFlightInfoCell)

void SubFlightInfoCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // The corner is added first because the other two views lie on top of it, inside its 40 by 40
    // square.
    cornerView = ui::ImageView::create();
    cornerView->setFrame({0, 0, 40, 40});
    contentView()->addSubview(cornerView);
    roleView = ui::ImageView::create();
    roleView->setFrame({4, 4, 16, 16});
    contentView()->addSubview(roleView);
    countLabel = ui::Label::create();
    countLabel->setFrame({20, 18, 18, 18});
    countLabel->setFont(ui::Font::fontWithName("Impact", 16));
    countLabel->setTextColor(ui::Color::whiteColor());
    countLabel->setBackgroundColor(ui::Color::clearColor());
    countLabel->setText("2");
    contentView()->addSubview(countLabel);
}

void SubFlightInfoCell::initUI(const std::string& recvrole) {
    // Exact text decides: "0" gives brown and pick, "1" blue and send. Anything else, an empty
    // role included, falls to green and take.
    const bool meets = recvrole == "0", seesOff = recvrole == "1";
    cornerView->setImage(ui::Image::imageNamed(meets ? "brown_bg.png" : seesOff ? "blue_bg.png" : "green_bg.png"));
    roleView->setImage(ui::Image::imageNamed(meets ? "pick_icon.png" : seesOff ? "send_icon.png" : "take_icon.png"));
}
