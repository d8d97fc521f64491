/*
 * Refills the buffer; an empty read is the end or, by ferror, a failure.
 */
#include "ondivar_nmea/file_byte_source.h"

bool FileByteSource::refill() {
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    next_ = 0;
    failed_ = filled_ == 0 && std::ferror(file_) != 0;
    return filled_ != 0;
}
