/*
 * Holds one banner entry as plain data: four fields kept as ns::Value in the form they were given,
 * and an integer index. The setters convert and check nothing, so readers must cope with a value
 * of another type.
 */
#pragma once
// A banner item of an area's topic list.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class Foucs : public BaseObject {
    ZEL_OBJECT(Foucs, BaseObject)
public:
    static std::shared_ptr<Foucs> createWithDictionaryRepresentation(const ns::Value& dictionary);

    const ns::Value& areaid() const { return areaid_; }
    void setAreaid(ns::Value v) { areaid_ = std::move(v); }
    const ns::Value& fimage() const { return fimage_; }
    void setFimage(ns::Value v) { fimage_ = std::move(v); }
    const ns::Value& furl() const { return furl_; }
    void setFurl(ns::Value v) { furl_ = std::move(v); }
    long findex() const { return findex_; }
    void setFindex(long v) { findex_ = v; }
    const ns::Value& ftitle() const { return ftitle_; }
    void setFtitle(ns::Value v) { ftitle_ = std::move(v); }

private:
    ns::Value areaid_;
    ns::Value fimage_;
    ns::Value furl_;
    // Stays 0 until set, so an index that was never set cannot be told from a real 0.
    long findex_ = 0;
    ns::Value ftitle_;
};
