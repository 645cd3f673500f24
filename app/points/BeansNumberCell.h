#pragma once
// The balance row of the points centre: the beans picture, "您的旅豆:%@个"
// ("您的旅豆:加载中" until a balance arrives), the hint "猜延误,得旅豆" and the
// button "参   加", which tells the delegate.

#include <memory>

#include "app/uifoundation/ZelBaseTableCell.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

class BeansNumberCellDelegate {
public:
    virtual ~BeansNumberCellDelegate() = default;
    virtual void zelBeanDetail() = 0;
};

class BeansNumberCell : public ZelBaseTableCell {
    ZEL_VIEW(BeansNumberCell, ZelBaseTableCell)
public:
    static constexpr const char* kIdentifier = "ZelBeansNumberCell";
    static constexpr long kBalanceTag = 10026, kHintTag = 110032, kButtonTag = 110033;

    void initUI() override;
    void layoutSubviews() override;
    void loadData();
    void zelBeans();

    const ns::Value& beanNumber() const { return beanNumber_; }
    void setBeanNumber(ns::Value v) { beanNumber_ = std::move(v); }
    const ui::ImageViewPtr& photeView() const { return photeView_; }
    std::shared_ptr<BeansNumberCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BeansNumberCellDelegate> d) { delegate_ = std::move(d); }

private:
    ns::Value beanNumber_;
    ui::ImageViewPtr photeView_;
    std::weak_ptr<BeansNumberCellDelegate> delegate_;
};
