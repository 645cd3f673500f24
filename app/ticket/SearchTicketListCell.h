#pragma once
// The fare row of the result list: the airline logo beside one header line
// per leg, a line of signs (mobile check-in, stop, next day), one block per
// leg with times, day marks and airports, and on the right the price with
// its discount (domestic) or each leg's cabin (international). The class
// also answers a fare's row height and its signs. Filled once per row by
// updateCellUIWith; later updates reuse the lines and blocks by index.

#include <memory>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"

class BaseModel;
class SearchTicketListContentView;
class SearchTicketListHeaderView;
class TicketInfoForInternationalModel;
class TicketInfoModel;
class TTTableImageItem;

class SearchTicketListCell : public ui::TableViewCell {
    ZEL_VIEW(SearchTicketListCell, ui::TableViewCell)
public:
    using Legs = std::vector<std::shared_ptr<TicketInfoModel>>;

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // An international route, or else a domestic fare.
    void updateCellUIWith(const std::shared_ptr<BaseModel>& fare);
    void updateTicketInfoForInternationalModel(const std::shared_ptr<TicketInfoForInternationalModel>& fare);
    void setHeaderView(const Legs& legs);
    void setIconImage(const std::vector<ui::ImagePtr>& images);
    void setContentView(const Legs& legs, bool isInterNational);
    ui::AttributedString getPriceString() const;
    ui::AttributedString getOntimeString(const std::shared_ptr<TicketInfoModel>& leg) const;
    void layoutSubviews() override;

    static std::vector<ui::ImagePtr> getIconImageArray(const std::shared_ptr<TicketInfoModel>& fare);
    static std::vector<ui::ImagePtr> getIconImageArrayForInternational(
        const std::shared_ptr<TicketInfoForInternationalModel>& fare);
    // The names of the signs, in the order they show.
    static std::vector<std::string> iconNames(const std::shared_ptr<TicketInfoModel>& fare);
    static std::vector<std::string> iconNamesForInternational(
        const std::shared_ptr<TicketInfoForInternationalModel>& fare);
    static double getCellHeight(const std::shared_ptr<BaseModel>& fare);

    const std::shared_ptr<TicketInfoModel>& ticketInfoModel() const { return ticketInfoModel_; }
    void setTicketInfoModel(std::shared_ptr<TicketInfoModel> m) { ticketInfoModel_ = std::move(m); }
    const std::shared_ptr<TicketInfoForInternationalModel>& ticketInfoForInternationalModel() const {
        return ticketInfoForInternationalModel_;
    }
    void setTicketInfoForInternationalModel(std::shared_ptr<TicketInfoForInternationalModel> m) {
        ticketInfoForInternationalModel_ = std::move(m);
    }
    const std::shared_ptr<TTTableImageItem>& airlineImageView() const { return airlineImageView_; }
    const std::vector<std::shared_ptr<SearchTicketListHeaderView>>& headerViewArray() const { return headerViewArray_; }
    const std::vector<std::shared_ptr<SearchTicketListContentView>>& contentViewArray() const {
        return contentViewArray_;
    }
    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }
    const ui::ViewPtr& lineView() const { return lineView_; }

private:
    void showLogo(const std::string& code, const std::string& fallbackName);

    std::shared_ptr<TicketInfoModel> ticketInfoModel_;
    std::shared_ptr<TicketInfoForInternationalModel> ticketInfoForInternationalModel_;
    std::shared_ptr<TTTableImageItem> airlineImageView_;
    std::vector<std::shared_ptr<SearchTicketListHeaderView>> headerViewArray_;
    std::vector<std::shared_ptr<SearchTicketListContentView>> contentViewArray_;
    ui::ImageViewPtr arrowImageView_;
    ui::ViewPtr lineView_;
    double originY_ = 0;
};
using SearchTicketListCellPtr = std::shared_ptr<SearchTicketListCell>;
