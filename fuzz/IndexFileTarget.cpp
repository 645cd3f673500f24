// The indoor map's index file, and the map built from its configuration.
#include <json/json.h>

#include <sstream>
#include <string>

#include "FuzzTargets.h"
#include "mapindoorsdk/engine/IndexFile.h"
#include "mapindoorsdk/engine/Map.h"

namespace zel_fuzz {

int indexFile(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!indoor::decodeIndex(data, size, text)) {
        // The same bytes as the inflated text itself: the configuration reader.
        text.assign(reinterpret_cast<const char*>(data), size);
    }
    Json::Value config;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &config, &errors) || !config.isObject()) return 0;
    // The whole tree is built from it and follows the camera (no database open).
    indoor::Map map(config["layergroup"], config["layers"], config["style"]);
    map.Init(640, 1008);
    map.Update(1);
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::indexFile)
