/*
 * Holds a community area: its id, name, icon address, type and two counts. An area is built from a
 * dictionary by the factory, or made empty and filled through the setters.
 */
#pragma once
// A community area.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class TopicArea : public BaseObject {
    ZEL_OBJECT(TopicArea, BaseObject)
public:
    // CommunityService builds its areas through the registered class rather than this call, yet
    // both ways end in initWithDictionaryRepresentation.
    static std::shared_ptr<TopicArea> createWithDictionaryRepresentation(const ns::Value& dictionary);

    const ns::Value& areaid() const { return areaid_; }
    void setAreaid(ns::Value v) { areaid_ = std::move(v); }
    const ns::Value& areaname() const { return areaname_; }
    void setAreaname(ns::Value v) { areaname_ = std::move(v); }
    const ns::Value& iconimgurl() const { return iconimgurl_; }
    void setIconimgurl(ns::Value v) { iconimgurl_ = std::move(v); }
    long areatype() const { return areatype_; }
    void setAreatype(long v) { areatype_ = v; }
    long usercount() const { return usercount_; }
    void setUsercount(long v) { usercount_ = v; }
    long topiccount() const { return topiccount_; }
    void setTopiccount(long v) { topiccount_ = v; }

private:
    ns::Value areaid_;
    ns::Value areaname_;
    ns::Value iconimgurl_;
    // The three numbers start at 0, so a count nobody set reads the same as a count of none.
    long areatype_ = 0;
    long usercount_ = 0;
    long topiccount_ = 0;
};
