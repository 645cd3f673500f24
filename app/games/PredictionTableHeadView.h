#pragma once
// The upper half of the prediction screen and the rows of its table: the
// header (the game flight header over a white title block whose titles
// follow the screen state), the row of one hottest predicted time
// (PredictCell) and the row of one winner or prediction (PredictTripleCell,
// also the detail list's row). Layout on the 375-point design.

#include <memory>

#include "app/games/FlightInfoView.h"
#include "app/games/PredictModels.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

class PredictionTableHeadView : public ui::View {
    ZEL_VIEW(PredictionTableHeadView, ui::View)
public:
    static std::shared_ptr<PredictionTableHeadView> createWithFrame(const cg::Rect& frame, long long status,
                                                                    const FlightInfoModelPtr& flight);

    const FlightInfoViewPtr& flightInfoView() const { return flightInfoView_; }
    // The "预测延误时长" column title of states 6 and 7; null otherwise.
    const ui::LabelPtr& headerLabel() const { return headerLabel_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::ViewPtr& titleBlock() const { return titleBlock_; }

private:
    FlightInfoViewPtr flightInfoView_;
    ui::LabelPtr headerLabel_, titleLabel_;
    ui::ViewPtr titleBlock_;
};
using PredictionTableHeadViewPtr = std::shared_ptr<PredictionTableHeadView>;

class PredictCell : public ZelBaseTableCell {
    ZEL_VIEW(PredictCell, ZelBaseTableCell)
public:
    static constexpr const char* kIdentifier = "delayTimeCell";
    // None of the base row's parts: only this row's labels and rule.
    void initUI() override;
    void setCellContentWithTopTime(const TopTimePtr& time, long no, long total);

    ui::LabelPtr numLabel, content1Label, content2Label;
    ui::ViewPtr lineView;
};
using PredictCellPtr = std::shared_ptr<PredictCell>;

class PredictTripleCell : public ui::TableViewCell {
    ZEL_VIEW(PredictTripleCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "delayUserCell";
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void initUI();
    void setCellContentWithUser(const OrderDetailModelPtr& user, long no);

    ui::LabelPtr numLabel, content1Label, content2Label, content3Label;
    ui::ViewPtr lineView;
};
using PredictTripleCellPtr = std::shared_ptr<PredictTripleCell>;
