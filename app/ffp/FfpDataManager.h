#pragma once
// The process-wide card store: the cards of the last full list (kept in the
// user default "FfpListData" across launches), the per-card masking flags
// the traveller chose (user defaults "needEncryptFfpNo_<id>" and
// "needEncryptMileage_<id>", "1" = masked; they outlive a logout), and which
// card is being refreshed. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ffp/UserFfp.h"
#include "ns/Object.h"
#include "ns/Value.h"

class FfpDataManager : public ns::Object {
    ZEL_OBJECT(FfpDataManager, ns::Object)
public:
    static constexpr const char* kListKey = "FfpListData";

    static std::shared_ptr<FfpDataManager> sharedInstance();

    // One card per dictionary of list, in order; the list itself is kept
    // under "FfpListData", or that key removed when the list is empty.
    void saveFfpList(const ns::Value& list);
    // Rebuilds the cards from "FfpListData" when it holds any; otherwise
    // leaves them as they are.
    void ffpList();

    void setUpdateStatus(long state, const UserFfp& card);
    long statusForFfp(const UserFfp& card) const;

    bool needEncryptFfpNo(std::int64_t fid) const;
    bool needEncryptMileage(std::int64_t fid) const;
    // Only the flag "1" masks; anything else removes the key.
    void setNeedEncryptFfpNo(const std::string& flag, std::int64_t fid);
    void setNeedEncryptMileage(const std::string& flag, std::int64_t fid);
    // Copies a listed card's server flags (1 = masked) into the store.
    void copyServerFlags(const UserFfp& card);

    // One "*" per UTF-16 unit of text.
    static std::string getEncryptFftNo(const std::string& text);
    // The stored cards as dictionaries ("FfpListData"), or an empty array.
    static ns::Value storedList();
    // Cards built from the dictionaries of list, in order.
    static std::vector<UserFfpPtr> cardsFrom(const ns::Value& list);

    std::vector<UserFfpPtr>& cardArray() { return cardArray_; }
    const std::map<std::string, long>& statusDic() const { return statusDic_; }

private:
    std::vector<UserFfpPtr> cardArray_;
    std::map<std::string, long> statusDic_;
};
