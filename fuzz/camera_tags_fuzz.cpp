// OpenStreetMap tag values as mappers type them, into the converter's tag reading: the
// first line is an enforcement value, the second a highway value, the rest a maxspeed.
// A limit is never negative nor above what any sign shows, a kind without a number
// never gives one, and a camera kind always has its type text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cameras_osm/camera_kinds.h"
#include "cameras_osm/maxspeed.h"

namespace {

std::string_view nextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

void checkKind(CameraKind kind) {
    const bool camera = kind != CameraKind::NotACamera;
    if (camera != (std::strlen(cameraTypeText(kind)) > 0)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    checkKind(kindOfEnforcement(nextLine(text)));
    checkKind(kindOfNode(nextLine(text)));
    const Maxspeed reading = parseMaxspeed(text);
    const bool hasNumber =
        reading.kind == MaxspeedKind::Limit || reading.kind == MaxspeedKind::Several;
    for (const bool mph : {false, true}) {
        const int limit = limitInUnits(reading, mph);
        if (limit < 0 || limit > 300 || (!hasNumber && limit != 0) || (hasNumber && limit == 0)) {
            std::abort();
        }
    }
    if (std::strlen(maxspeedKindName(reading.kind)) == 0) {
        std::abort();
    }
    return 0;
}
