#include "app/services/NSString+util.h"

namespace util {
bool isNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
}  // namespace util
