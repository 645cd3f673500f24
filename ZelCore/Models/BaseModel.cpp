/*
 * Gives text for strings and numbers, and empty text for any other kind of value.
 */
#include "ZelCore/Models/BaseModel.h"

ZEL_DEFINE_CLASS(BaseModel)

std::string BaseModel::getTextString(const ns::Value& text) {
    if (text.isString() || text.isNumber()) return text.stringValue();
    return "";
}
