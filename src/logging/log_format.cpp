#include "logging/log_format.h"

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view upperSuffix) {
    if (text.size() < upperSuffix.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - upperSuffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c =
            tail[i] >= 'a' && tail[i] <= 'z' ? static_cast<char>(tail[i] - 'a' + 'A') : tail[i];
        if (c != upperSuffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

LogFormat classifyLogFormat(std::string_view path) {
    if (endsWithIgnoringCase(path, "KML")) {
        return LogFormat::Kml;
    }
    if (endsWithIgnoringCase(path, "GPX")) {
        return LogFormat::Gpx;
    }
    return LogFormat::Csv;
}
