/*
 * Lays out a followed flight in three lines of two labels beside a role icon. initWithStyle
 * creates the views at fixed positions, and initUI then writes the flight's texts, picks the icon
 * through roleIcon and colours the labels. Absent fields turn into empty text or a placeholder.
 */
#include "app/subscription/SubFlightStatusCell.h"

#include "app/storage/LocalDataManager.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SubFlightStatusCell)

std::string SubFlightStatusCell::roleIcon(const std::string& recvrole, bool down) {
    static const char* const kIcons[2][3] = {{"pick_icon.png", "send_icon.png", "take_icon.png"},
                                             {"pick_icon_down.png", "send_icon_down.png", "take_icon_down.png"}};
    // The role picks the column and down the row: "1" with down set reads kIcons[1][1],
    // "send_icon_down.png".
    const int role = recvrole == "0" ? 0 : recvrole == "1" ? 1 : 2;
    return kIcons[down ? 1 : 0][role];
}

void SubFlightStatusCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    roleView = ui::ImageView::create();
    roleView->setFrame({10, 18, 24, 24});
    content.addSubview(roleView);
    auto label = [&](const cg::Rect& r) {
        auto l = ui::Label::create();
        l->setFrame(r);
        l->setFont(ui::Font::fontWithName("Impact", 12));
        l->setBackgroundColor(ui::Color::clearColor());
        content.addSubview(l);
        return l;
    };
    flightNoLabel = label({44, 4, 90, 16});
    dateLabel = label({140, 4, 90, 16});
    depTimeLabel = label({44, 22, 90, 16});
    arrTimeLabel = label({140, 22, 90, 16});
    depLabel = label({44, 40, 130, 16});
    arrLabel = label({180, 40, 130, 16});
}

void SubFlightStatusCell::initUI(const SubFlightStatus& f, long type) {
    // text returns a reference, so an absent value needs a string that outlives the call;
    // returning a temporary here would leave it dangling.
    static const std::string none;
    auto text = [](const std::optional<std::string>& v) -> const std::string& { return v ? *v : none; };
    auto place = [&](const std::optional<std::string>& code, const std::optional<std::string>& term) {
        const std::string t = text(term);
        // An unknown airport code leaves the name empty and a missing terminal shows as "--", so a
        // row without either reads as two spaces and "--".
        return LocalDataManager::getAirportNameByCode(text(code)).value_or("") + "  " + (t.empty() ? "--" : t);
    };
    flightNoLabel->setText("(" + text(f.flightNo) + ")");
    dateLabel->setText(text(f.flightDate));
    depTimeLabel->setText("出发: " + text(f.depTime));
    arrTimeLabel->setText("到达: " + text(f.arrTime));
    depLabel->setText(place(f.depCity, f.depTerm));
    arrLabel->setText(place(f.arrCity, f.arrTerm));
    const bool down = type == 2;
    roleView->setImage(ui::Image::imageNamed(roleIcon(text(f.recvrole), down)));
    // Higher white means lighter, so type 2 looks faded. The colour and icon are set in both
    // cases, because a reused cell may have shown the other type before.
    const auto grey = ui::Color::colorWithWhite(down ? 0.76 : 0.38);
    for (const auto& l : {flightNoLabel, dateLabel, depTimeLabel, arrTimeLabel, depLabel, arrLabel})
        l->setTextColor(grey);
}
