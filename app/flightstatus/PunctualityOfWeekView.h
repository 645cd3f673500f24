#pragma once
// The delay of one airport on each of the seven days before a reference
// date as a line chart: a minute or hour axis centred on 0, the weekday
// names along the bottom, a marker and value on every day with a value
// (9527 is no value). Kinds 0/1 blue/yellow with a legend, 2/3 without.
// Built once, on its first drawing. Main thread.

#include <string>
#include <vector>

#include "ns/Value.h"
#include "ui/View.h"

class PunctualityOfWeekView : public ui::View {
    ZEL_VIEW(PunctualityOfWeekView, ui::View)
public:
    static constexpr double kNoValue = 9527;

    static std::shared_ptr<PunctualityOfWeekView> createWithFrame(const cg::Rect& frame, int type,
                                                                  const ns::Value& data, const std::string& date);
    void drawRect(const cg::Rect& rect) override;

    // The largest absolute value, 9527 counting as 0; 0 for no numbers.
    static double maxAbsValueOfNumbers(const ns::Value& numbers);
    // Whole hours either side of 0: 1 up to 60 minutes, else rounded up and made even.
    static long hoursOfScale(double maxAbs);
    // The five axis texts, top to bottom.
    static std::vector<std::string> axisTexts(double maxAbs);
    // The seven days before the date ("yyyy-MM-dd"), oldest first; empty when it does not parse.
    static std::vector<std::string> daysBefore(const std::string& date);

    int type() const { return type_; }
    const ns::Value& points() const { return points_; }
    const std::string& dateStr() const { return dateStr_; }

private:
    int type_ = 0;
    ns::Value points_;
    std::string dateStr_;
    bool built_ = false;
};
