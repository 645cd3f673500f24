/*
 * Builds a request's parameters from its property table, or hands out inputData in their place,
 * and wraps a reply in a plain BaseResponse unless a subclass overrides getResponse.
 */
#include "ZelCore/Models/BaseRequest.h"

#include "ZelCore/Models/BaseResponse.h"

ZEL_DEFINE_CLASS(BaseRequest,
                 [](auto& c) { c.property("inputData", &BaseRequest::inputData, &BaseRequest::setInputData); })

ns::Value BaseRequest::transformRequestToDic() const {
    if (!inputData_.isNil()) return inputData_;
    ns::Value params = ns::Value::emptyDictionary();
    // A class derived from another request contributes only its own declarations; properties of
    // the class in between are not collected.
    for (const ns::Property& p : getClass().ownProperties()) {
        if (p.name == "inputData" || !p.get) continue;
        ns::Value v = p.get(*this);
        if (!v.isNil()) params.set(p.name, std::move(v));
    }
    return params;
}

std::vector<std::string> BaseRequest::getAllProperties() const {
    std::vector<std::string> names;
    for (const ns::Property& p : getClass().ownProperties()) names.push_back(p.name);
    return names;
}

std::shared_ptr<BaseResponse> BaseRequest::getResponse(const ns::Value& reply) const {
    return BaseResponse::createWithData<BaseResponse>(reply);
}
