#include "app/car/MySpinCalls.h"

#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"

namespace myspincar {

namespace calls_detail {
InvokeHook& hook() {
    static InvokeHook h;
    return h;
}
}  // namespace calls_detail

ns::Value flightStatusApi() {
    return ns::Value::dictionary({{"API", 58}, {"APIKey", "API_FLIGHTSTATUS_SEARCHBYFLIGHTNOFOSPIN"}});
}

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    if (auto& h = calls_detail::hook()) {
        h(api, params, delegate, loadingType);
        return true;
    }
    return ZelRequestHandler::invoke(api, params, delegate, loadingType);
}

void setInvokeHook(InvokeHook h) { calls_detail::hook() = std::move(h); }

void showFailureAlert(const std::string& message, std::weak_ptr<myspin::AlertViewDelegate> delegate) {
    myspin::AlertView::createWithTitle("获取行程失败", message, std::move(delegate), std::string("取消"),
                                       std::string("重试"))
        ->show();
}

std::string str(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

ui::Color hex(const char* text) { return qorinColor::hexColor(text); }

ui::LabelPtr label(const cg::Rect& frame, double fontSize, const ui::Color& color, ui::TextAlignment alignment,
                   const std::string& text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(text);
    return l;
}

void framePanel(ui::View& panel) {
    panel.setBackgroundColor(hex("#18191d"));
    panel.layer()->setBorderColor(hex("#3a3d50"));
    panel.layer()->setBorderWidth(2);
    panel.layer()->setCornerRadius(4);
}

}  // namespace myspincar
