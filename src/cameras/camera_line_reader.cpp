#include "cameras/camera_line_reader.h"

#include <cstring>

namespace {

// Large enough that a file of a few megabytes takes a handful of reads, small enough to
// stay in the cache while the lines are cut from it.
constexpr std::size_t kBlockBytes = 256 * 1024;

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The first CR or LF in [from, end), or null.
const char* firstLineEnd(const char* from, const char* end) {
    const auto length = static_cast<std::size_t>(end - from);
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', length));
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', cr ? cr - from : length));
    return lf != nullptr ? lf : cr;
}

}  // namespace

std::size_t cutCameraLine(std::string_view window, std::size_t& advance) {
    if (window.size() > kCameraLineCapacity) {
        window = window.substr(0, kCameraLineCapacity);
    }
    // The pair must lie wholly inside the window: its second byte is looked at only up to
    // the window's last byte. A lone CR or LF is rare, so the search starts again after it.
    const char* const begin = window.data();
    const char* const end = begin + window.size();
    for (const char* from = begin; from < end;) {
        const char* breakAt = firstLineEnd(from, end);
        if (breakAt == nullptr || breakAt + 1 >= end) {
            break;
        }
        if (isLineEnd(breakAt[1]) && breakAt[1] != breakAt[0]) {
            const auto length = static_cast<std::size_t>(breakAt - begin);
            advance = length + 2;
            return length;
        }
        from = breakAt + 1;
    }
    advance = window.size();
    return window.size();
}

CameraLineReader::CameraLineReader(InputFile& file) : file_(file), buffer_(kBlockBytes) {}

// Keeps at least one whole window ahead of begin_ unless the file ends sooner.
bool CameraLineReader::fill() {
    if (end_ - begin_ >= kCameraLineCapacity || atEnd_) {
        return true;
    }
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    while (end_ < buffer_.size()) {
        const int64_t got = file_.read(buffer_.data() + end_, buffer_.size() - end_, problem_);
        if (got < 0) {
            failed_ = true;
            atEnd_ = true;
            return false;
        }
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        end_ += static_cast<std::size_t>(got);
    }
    return true;
}

bool CameraLineReader::readCameraLine(std::string_view& line) {
    if (!fill() || begin_ == end_) {
        line = {};
        return false;
    }
    const std::string_view window(buffer_.data() + begin_, end_ - begin_);
    std::size_t advance = 0;
    const std::size_t length = cutCameraLine(window, advance);
    line = window.substr(0, length);
    begin_ += advance;
    return true;
}
