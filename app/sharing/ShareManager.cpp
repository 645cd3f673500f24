#include "app/sharing/ShareManager.h"

#include "ns/Singleton.h"
#include "ui/View.h"

ZEL_DEFINE_CLASS(ShareManager)

std::shared_ptr<ShareManager> ShareManager::sharedInstance() {
    return ns::sharedInstance<ShareManager>([] { return ShareManager::create(); });
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& urlParameter, const std::string& wxTitle,
                              const std::string& wxContent, const std::string& shareString,
                              const std::shared_ptr<ui::ViewController>& controller, bool enableEdit,
                              const std::vector<std::string>& platformArray) {
    auto centre = sharedInstance();
    centre->image = std::move(image);
    centre->urlParameter = urlParameter;
    centre->wxTitle = wxTitle;
    centre->wxContent = wxContent;
    centre->shareString = shareString;
    centre->enableEdit = enableEdit;
    centre->shareModel = kWebShareModel;
    centre->shareData = ns::Value();
    centre->enableMessage = false;
    centre->platforms = platformArray;
    centre->sheet = ui::ActionSheet::createWithTitle("分享", centre, std::string("取消"), std::nullopt, platformArray);
    if (controller) centre->sheet->showInView(controller->view().get());
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                              const std::string& shareString, const std::shared_ptr<ui::ViewController>& controller,
                              bool enableEdit, const ns::Value& data, int model, bool enableMessage) {
    std::vector<std::string> platforms{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"};
    if (enableMessage) platforms.emplace_back("短信分享");
    shareImage(std::move(image), std::string(), wxTitle, wxContent, shareString, controller, enableEdit, platforms);
    auto centre = sharedInstance();
    centre->shareModel = model;
    centre->shareData = data;
    centre->enableMessage = enableMessage;
}
