#pragma once
// The records of a foldable line list: one row (LineDetailModel) and one
// line with its rows (LineDetialListModel). Plain stored properties.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ui/IndexPath.h"

class LineDetailModel : public ns::Object {
    ZEL_OBJECT(LineDetailModel, ns::Object)
public:
    std::int32_t type = 0;
    std::string title;
    std::string description;
    long imageType = 0;
};

class LineDetialListModel : public ns::Object {
    ZEL_OBJECT(LineDetialListModel, ns::Object)
public:
    bool opened = false;
    std::int32_t m_id = 0;
    std::string title;
    std::string detail;
    std::vector<std::shared_ptr<LineDetailModel>> modelArray;
    std::vector<ui::IndexPath> indexPaths;
};
