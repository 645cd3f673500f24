#pragma once
// The card of one exchange order: the gift's name, the order's date and
// number, its state in words and in the colour of its state flag, and for
// a finished order an optional extra line. Its users hand it texts; it
// reads no server data itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class BetExchangeInfoView : public ui::View {
    ZEL_VIEW(BetExchangeInfoView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    void setTitle(const std::string& title);
    void setDate(const std::string& date);
    // A text or a number; null or absent clears the line.
    void setOrderNumber(const ns::Value& number);
    void setStatus(const std::string& status);
    // Every call starts from the one-line layout, so a reused card shows
    // only its current order's flag.
    void setRecordFlagAndExtrainfo(std::int32_t flag, const std::optional<std::string>& extrainfo);
    // The card filled from a record or an order reply's data part.
    void fillFromRecord(const ns::Value& record);

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::LabelPtr& orderNumberLabel() const { return orderNumberLabel_; }
    const ui::LabelPtr& statusCaption() const { return statusCaption_; }
    const ui::LabelPtr& statusLabel() const { return statusLabel_; }
    const ui::LabelPtr& extraLabel() const { return extraLabel_; }

private:
    ui::ImageViewPtr background_;
    ui::LabelPtr dateLabel_, orderNumberLabel_, titleLabel_, statusCaption_, statusLabel_, extraLabel_;
};
using BetExchangeInfoViewPtr = std::shared_ptr<BetExchangeInfoView>;
