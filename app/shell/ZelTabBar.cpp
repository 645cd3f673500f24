/*
 * Builds a row of tab buttons from the container's lists and turns taps into selections.
 * Everything is created in initWithZelTabController, and layoutSubviews later sets the frames of
 * the buttons and the top line. The highlighted tab is fixed when the bar is built, because each
 * bar belongs to one member. A tap goes from the button to btnClicked, which recovers the index
 * from the tag and asks the container to select it. Enabled state is read from the container, and
 * the alpha of a button only shows it.
 */
#include "app/shell/ZelTabBar.h"

#include <cmath>

#include "app/shell/ZelTabController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(ZelTabBar)

std::shared_ptr<ZelTabBar> ZelTabBar::createWithZelTabController(const std::shared_ptr<ZelTabController>& container,
                                                                 const std::shared_ptr<ZelUIViewController>& member) {
    auto bar = std::make_shared<ZelTabBar>();
    bar->initWithZelTabController(container, member);
    return bar;
}

void ZelTabBar::initWithZelTabController(const std::shared_ptr<ZelTabController>& container,
                                         const std::shared_ptr<ZelUIViewController>& member) {
    initWithFrame({});
    tabbarController_ = container;
    curController_ = member;
    setBackgroundColor(ui::Color::whiteColor());
    // Without a container the bar stays empty: there are no buttons and lineH_ is null, which
    // layoutSubviews allows for.
    if (!container) return;

    const auto& members = container->aryViewControllers();
    const std::size_t count = members.size();
    const double screenWidth = ui::Screen::mainScreen()->bounds().size.width;
    // An empty member list must not lead to a division by zero.
    const double slot = count ? screenWidth / static_cast<double>(count) : screenWidth;
    auto nameAt = [](const std::vector<std::string>& names, std::size_t i) {
        // The name lists may be shorter than the member list; a missing entry gives an empty name.
        return i < names.size() ? names[i] : std::string();
    };
    for (std::size_t i = 0; i < count; ++i) {
        const bool own = member && members[i] == member;
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTitle(std::string(), ui::ControlStateNormal);
        button->setBackgroundColor(ui::Color::whiteColor());
        // The tag carries the position: the third button gets 12302, and btnClicked takes the base
        // off again to get 2.
        button->setTag(kButtonTagBase + static_cast<long>(i));
        // The bar owns the button and the button owns this handler, so a strong pointer here would
        // keep the bar alive for good.
        std::weak_ptr<ZelTabBar> weak = self<ZelTabBar>();
        button->addTarget(
            [weak](ui::Control& sender) {
                auto b = dynamic_cast<ui::Button*>(&sender);
                if (auto bar = weak.lock(); bar && b) bar->btnClicked(*b);
            },
            ui::ControlEventTouchUpInside);

        auto icon = ui::ImageView::createWithImage(
            ui::Image::imageNamed(nameAt(own ? container->aryHighlightImages() : container->aryImages(), i)));
        icon->setFrame({(slot - 23) / 2, 7, 21, 21});
        button->addSubview(icon);

        auto label = ui::Label::createWithFrame({0, 29, slot, 18});
        label->setFont(ui::Font::boldSystemFontOfSize(11));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clearColor());
        label->setText(nameAt(container->aryTitles(), i));
        label->setTextColor(qorinColor::hexColor(own ? "#76bc55" : "#898e91"));
        button->addSubview(label);

        // Dimming does not stop taps; btnClicked checks the flag itself.
        button->setAlpha(container->isEnableAtIndex(i) ? 1.0 : 0.5);
        addSubview(button);
        aryButtons_.push_back(std::move(button));
    }
    // Added after the buttons, so the line is drawn over their top edge.
    lineH_ = ui::View::createWithFrame({});
    lineH_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    addSubview(lineH_);
}

void ZelTabBar::setEnableAtIndex(bool enable, std::size_t index) {
    if (index < aryButtons_.size()) aryButtons_[index]->setAlpha(enable ? 1.0 : 0.5);
}

void ZelTabBar::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Size size = bounds().size;
    if (!aryButtons_.empty()) {
        // Whole-point widths keep the button edges sharp: four tabs on 375 get 93 each, which
        // leaves 3 points free at the right.
        const double width = std::floor(size.width / static_cast<double>(aryButtons_.size()));
        for (std::size_t i = 0; i < aryButtons_.size(); ++i)
            aryButtons_[i]->setFrame({width * static_cast<double>(i), 0, width, size.height});
    }
    if (lineH_) lineH_->setFrame({0, 0, size.width, 1});
}

void ZelTabBar::btnClicked(ui::Button& sender) {
    auto container = tabbarController_.lock();
    if (!container) return;
    long index = sender.tag() - kButtonTagBase;
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    if (index < 0 || !container->isEnableAtIndex(static_cast<std::size_t>(index))) return;
    container->setSelectedIndex(static_cast<int>(index));
}
