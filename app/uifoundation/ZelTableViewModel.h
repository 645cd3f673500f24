#pragma once
// The rows of a model-driven list: sections of row objects in display order.
// Row objects are values (records travel as objects in them); the update and
// delete operations look only at rows that are BaseObject records.

#include <cstddef>
#include <memory>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

class BaseObject;

class ZelTableViewModel : public ns::Object {
    ZEL_OBJECT(ZelTableViewModel, ns::Object)
public:
    using Section = ns::Array;

    const std::vector<Section>& arySection() const { return arySection_; }
    std::vector<Section>& mutableArySection() { return arySection_; }
    void setArySection(std::vector<Section> sections) { arySection_ = std::move(sections); }

    // Appends to section 0, made when there is none.
    void addMore(const ns::Array& rows);
    // Appends to that section when it exists, else as a new last section.
    void addMore(const ns::Array& rows, long atSectionOrAtEnd);
    // Row index of section 0; absent when out of range.
    ns::Value objectAtIndex(std::size_t index) const;
    void removeAllData();
    // Every record of section 0 that compares equal to the model takes its
    // values; every such record is removed. Both walk from the last row and
    // make section 0 when there is none.
    void updateMore(const std::shared_ptr<BaseObject>& model);
    void deleteModel(const std::shared_ptr<BaseObject>& model);

private:
    Section& firstSection();

    std::vector<Section> arySection_;
};

using ZelTableViewModelPtr = std::shared_ptr<ZelTableViewModel>;
