#pragma once
// The data sources of the template pages: one call of their own service
// number each. A reply reaches the block with its model and the model's error;
// a failure or a cancel with the model of the last reply (none before one)
// and no error. The service list (225 "API_GETSERVICERULER", overlay with a
// close button) and the tool box (363 "API_TOOLSBOX_GETCONFIGURE", activity
// indicator only) are these; the home configuration adds its cache.

#include <memory>

#include "app/uifoundation/BaseViewDataSource.h"

class TemplateListDataSource : public BaseViewDataSource {
    ZEL_OBJECT(TemplateListDataSource, BaseViewDataSource)
public:
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void handleRequestFailure(const std::shared_ptr<ZelService>& service) override;

    // The service number this source answers.
    virtual long apiNumber() const { return 0; }

protected:
    void send(const char* apiKey, long loadingType, const std::shared_ptr<BaseRequest>& request, CallBackBlock block);
    // The reply of the source's own call.
    virtual void success(const ns::Value& reply);
};

class ServiceListDataSource : public TemplateListDataSource {
    ZEL_OBJECT(ServiceListDataSource, TemplateListDataSource)
public:
    void getServiceList(const std::shared_ptr<BaseRequest>& request, CallBackBlock block) {
        send("API_GETSERVICERULER", 2, request, std::move(block));
    }
    long apiNumber() const override { return 225; }
};

class ToolsBoxDataSource : public TemplateListDataSource {
    ZEL_OBJECT(ToolsBoxDataSource, TemplateListDataSource)
public:
    void getToolsBoxConfigureInfo(const std::shared_ptr<BaseRequest>& request, CallBackBlock block) {
        send("API_TOOLSBOX_GETCONFIGURE", 0, request, std::move(block));
    }
    long apiNumber() const override { return 363; }
};
