#pragma once
// "我的2013": a year of flying in six illustrated panels, one under the
// other in a scroll view, each with a rich-text paragraph that sets the
// traveller's figures into fixed texts; a share sends a picture of all six
// panels (saved once to the photo album). The figures come as the opener's
// option (the home's summary data), whose "year" names the year told of
// (2013 without one); opened without figures the screen says there are
// none. 320-point design. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/journeyentry/ItemView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class AnnualSummaryViewController : public ZelUIViewController {
    ZEL_OBJECT(AnnualSummaryViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void onBack();
    void shareButtonClicked();

    // The names of the first three entries {"key": city code, ...}, unknown ones left out, joined by ",".
    static std::string getCityNameStr(const ns::Value& list);
    // The six panels {"text", "backcolor"} for the summary data.
    static ns::Value panels(const ns::Value& data);
    static std::string delayPhrase(const ns::Value& mostDelayTime);
    static constexpr long kDefaultYear = 2013;
    static constexpr const char* kNoFiguresText = "暂无行程，无法查看";
    // The year of the summary data; kDefaultYear without a sound one.
    static long yearOf(const ns::Value& data);
    // Whether the data carries any of the traveller's figures.
    static bool hasFigures(const ns::Value& data);
    ui::ImagePtr getImageFromView(ui::ScrollView& scrollView);

    const ns::Value& dataDiactionary() const { return dataDiactionary_; }
    void setDataDiactionary(ns::Value v) { dataDiactionary_ = std::move(v); }
    const ns::Value& dataArray() const { return dataArray_; }
    const ui::ImagePtr& shareImage() const { return shareImage_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<ItemView>>& items() const { return items_; }
    const ui::LabelPtr& emptyLabel() const { return emptyLabel_; }

private:
    void layoutPanel(ItemView& item, int index, const ns::Value& cities, const ns::Value& airlines);

    ns::Value dataDiactionary_;
    ns::Value dataArray_ = ns::Value::emptyArray();
    ui::ImagePtr shareImage_;
    bool savedToAlbum_ = false;
    std::shared_ptr<ui::ScrollView> scrollView_;
    ui::LabelPtr emptyLabel_;
    std::vector<std::shared_ptr<ItemView>> items_;
};
