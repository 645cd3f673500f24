#include "ZelCore/Network/CommunityServiceResponse.h"

#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/Models/Foucs.h"

ZEL_DEFINE_CLASS(CommunityServiceResponse, [](auto& c) {
    c.property("perrcode", &CommunityServiceResponse::perrcode, &CommunityServiceResponse::setPerrcode);
    c.property("hasMore", &CommunityServiceResponse::hasMore, &CommunityServiceResponse::setHasMore);
    c.property("list", &CommunityServiceResponse::list, &CommunityServiceResponse::setList);
    c.property("flist", &CommunityServiceResponse::flist, &CommunityServiceResponse::setFlist);
    c.property("object", &CommunityServiceResponse::object, &CommunityServiceResponse::setObject);
    c.property("code", &CommunityServiceResponse::code, &CommunityServiceResponse::setCode);
    c.property("desc", &CommunityServiceResponse::desc, &CommunityServiceResponse::setDesc);
})

std::string CommunityServiceResponse::printListResponse() const {
    std::string text = "list.hasMore = " + std::string(hasMore_ ? "1" : "0") + "\n";
    for (std::size_t i = 0; i < list_.size(); ++i)
        text += "list[" + std::to_string(i) + "] = " + (list_[i] ? list_[i]->description() : "(null)") + "\n";
    return text;
}
