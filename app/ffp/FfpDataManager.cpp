#include "app/ffp/FfpDataManager.h"

#include "ns/Singleton.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(FfpDataManager)

namespace ffp_store_detail {

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

std::string flagKey(const char* name, std::int64_t fid) { return std::string(name) + "_" + std::to_string(fid); }

bool flagSet(const char* name, std::int64_t fid) {
    const ns::Value v = defaults()->objectForKey(flagKey(name, fid));
    return v.isString() && v.asString() == "1";
}

void setFlag(const char* name, const std::string& flag, std::int64_t fid) {
    if (flag == "1")
        defaults()->setObject(ns::Value("1"), flagKey(name, fid));
    else
        defaults()->removeObjectForKey(flagKey(name, fid));
    defaults()->synchronize();
}

}  // namespace ffp_store_detail

std::shared_ptr<FfpDataManager> FfpDataManager::sharedInstance() {
    return ns::sharedInstance<FfpDataManager>([] { return FfpDataManager::create(); });
}

std::vector<UserFfpPtr> FfpDataManager::cardsFrom(const ns::Value& list) {
    std::vector<UserFfpPtr> cards;
    if (!list.isArray()) return cards;
    for (const auto& dict : list.asArray())
        if (dict.isDictionary()) cards.push_back(UserFfp::createWithDict(dict));
    return cards;
}

ns::Value FfpDataManager::storedList() {
    const ns::Value v = ffp_store_detail::defaults()->arrayForKey(kListKey);
    return v.isArray() ? v : ns::Value::emptyArray();
}

void FfpDataManager::saveFfpList(const ns::Value& list) {
    cardArray_ = cardsFrom(list);
    auto d = ffp_store_detail::defaults();
    if (list.isArray() && !list.asArray().empty())
        d->setObject(list, kListKey);
    else
        d->removeObjectForKey(kListKey);
    d->synchronize();
}

void FfpDataManager::ffpList() {
    const ns::Value stored = storedList();
    if (!stored.asArray().empty()) cardArray_ = cardsFrom(stored);
}

void FfpDataManager::setUpdateStatus(long state, const UserFfp& card) { statusDic_[card.fidText()] = state; }

long FfpDataManager::statusForFfp(const UserFfp& card) const {
    auto it = statusDic_.find(card.fidText());
    return it == statusDic_.end() ? 0 : it->second;
}

bool FfpDataManager::needEncryptFfpNo(std::int64_t fid) const {
    return ffp_store_detail::flagSet("needEncryptFfpNo", fid);
}

bool FfpDataManager::needEncryptMileage(std::int64_t fid) const {
    return ffp_store_detail::flagSet("needEncryptMileage", fid);
}

void FfpDataManager::setNeedEncryptFfpNo(const std::string& flag, std::int64_t fid) {
    ffp_store_detail::setFlag("needEncryptFfpNo", flag, fid);
}

void FfpDataManager::setNeedEncryptMileage(const std::string& flag, std::int64_t fid) {
    ffp_store_detail::setFlag("needEncryptMileage", flag, fid);
}

void FfpDataManager::copyServerFlags(const UserFfp& card) {
    setNeedEncryptMileage(card.needEncryptMileage == 1 ? "1" : "0", card.fid);
    setNeedEncryptFfpNo(card.needEncryptFfpNum == 1 ? "1" : "0", card.fid);
}

std::string FfpDataManager::getEncryptFftNo(const std::string& text) { return std::string(ns::utf16Length(text), '*'); }
