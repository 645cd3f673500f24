#pragma once
// One row of the ticket kind detail: the kind's icon and title, the sentence
// that names it and, but for the ordinary adult ticket, a warning and a boxed
// explanation. Kinds: 1 adult, 2 group, 3 connecting, 4 child, 5 infant,
// 6 stop-over, 7 code-share (always the last row, without the band under it).
// Lengths follow the 375-point design.

#include <memory>
#include <string>

#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TicketMonitorModel;

class MonitorTicketKindDetailCell : public ZelBaseTableCell {
    ZEL_VIEW(MonitorTicketKindDetailCell, ZelBaseTableCell)
public:
    static std::shared_ptr<MonitorTicketKindDetailCell> createWithStyle(ui::TableViewCellStyle style,
                                                                        std::string reuseIdentifier,
                                                                        std::shared_ptr<TicketMonitorModel> model);
    using ZelBaseTableCell::initWithStyle;
    virtual void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                               std::shared_ptr<TicketMonitorModel> model);

    // The number of the record's first set mark, in kind order; 0 for none.
    static int ticketKindForModel(const std::shared_ptr<TicketMonitorModel>& model);
    struct KindTexts {
        const char* icon;
        const char* title;
        std::string kindLine;
        const char* attention;
        const char* description;
    };
    // The texts of a kind (1-7); the code-share line names optFlightNo.
    static KindTexts textsOfKind(int kind, const std::string& optFlightNo);

    void fillData(const std::shared_ptr<TicketMonitorModel>& model);
    void updateFrame();
    static double cellHeightWithModel(const std::shared_ptr<TicketMonitorModel>& model);

    const std::shared_ptr<TicketMonitorModel>& model() const { return model_; }
    int kind() const { return kind_; }
    const ui::ImageViewPtr& icon() const { return icon_; }
    const ui::LabelPtr& title() const { return title_; }
    const ui::LabelPtr& ticketKindLabel() const { return ticketKindLabel_; }
    const ui::LabelPtr& attentionLabel() const { return attentionLabel_; }
    const ui::LabelPtr& descLabel() const { return descLabel_; }
    const ui::ViewPtr& descBgView() const { return descBgView_; }
    const ui::ViewPtr& sepLine() const { return sepLine_; }
    const ui::ViewPtr& sepView() const { return sepView_; }

private:
    std::shared_ptr<TicketMonitorModel> model_;
    int kind_ = 0;
    ui::ImageViewPtr icon_;
    ui::LabelPtr title_, ticketKindLabel_, attentionLabel_, descLabel_;
    ui::ViewPtr descBgView_, sepLine_, sepView_;
};
