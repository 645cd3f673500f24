#pragma once
// The parsed reply of a community call, read through one of three views:
// a list (topics, replies, letters, areas with their banner items), one
// record (a topic, the first-use and area answers) or the outcome of an
// operation. CommunityService hands out the view that fits its API and
// none for another kind.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Object.h"

class BaseObject;
class Foucs;

class CommunityServiceResponseBase {
public:
    virtual ~CommunityServiceResponseBase() = default;
    // The reply's "presp"."perrcode".
    virtual long perrcode() const = 0;
    // perrcode is 0.
    virtual bool respSuccess() const = 0;
};

class CommunityServiceListResponse : public virtual CommunityServiceResponseBase {
public:
    // "list.hasMore = 0|1\n", then "list[i] = <description>\n" per item from 0.
    virtual std::string printListResponse() const = 0;
    // A further page exists ("next" was non-zero).
    virtual bool hasMore() const = 0;
    virtual const std::vector<std::shared_ptr<BaseObject>>& list() const = 0;
    virtual const std::vector<std::shared_ptr<Foucs>>& flist() const = 0;
};

class CommunityServiceObjectResponse : public virtual CommunityServiceResponseBase {
public:
    virtual const std::shared_ptr<BaseObject>& object() const = 0;
};

class CommunityServiceOptResponse : public virtual CommunityServiceResponseBase {
public:
    // code is greater than 0.
    virtual bool operationSuccess() const = 0;
    virtual const std::optional<std::string>& desc() const = 0;
};

class CommunityServiceResponse : public ns::Object,
                                 public CommunityServiceListResponse,
                                 public CommunityServiceObjectResponse,
                                 public CommunityServiceOptResponse {
    ZEL_OBJECT(CommunityServiceResponse, ns::Object)
public:
    long perrcode() const override { return perrcode_; }
    void setPerrcode(long v) { perrcode_ = v; }
    bool respSuccess() const override { return perrcode_ == 0; }

    std::string printListResponse() const override;
    bool hasMore() const override { return hasMore_; }
    void setHasMore(bool v) { hasMore_ = v; }
    const std::vector<std::shared_ptr<BaseObject>>& list() const override { return list_; }
    void setList(std::vector<std::shared_ptr<BaseObject>> v) { list_ = std::move(v); }
    const std::vector<std::shared_ptr<Foucs>>& flist() const override { return flist_; }
    void setFlist(std::vector<std::shared_ptr<Foucs>> v) { flist_ = std::move(v); }

    const std::shared_ptr<BaseObject>& object() const override { return object_; }
    void setObject(std::shared_ptr<BaseObject> v) { object_ = std::move(v); }

    long code() const { return code_; }
    void setCode(long v) { code_ = v; }
    bool operationSuccess() const override { return code_ > 0; }
    const std::optional<std::string>& desc() const override { return desc_; }
    void setDesc(std::optional<std::string> v) { desc_ = std::move(v); }

private:
    long perrcode_ = 0;
    bool hasMore_ = false;
    std::vector<std::shared_ptr<BaseObject>> list_;
    std::vector<std::shared_ptr<Foucs>> flist_;
    std::shared_ptr<BaseObject> object_;
    long code_ = 0;
    std::optional<std::string> desc_;
};
