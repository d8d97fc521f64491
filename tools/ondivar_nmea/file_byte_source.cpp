#include "ondivar_nmea/file_byte_source.h"

bool FileByteSource::readByte(uint8_t& byte) {
    if (next_ == filled_) {
        filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        next_ = 0;
        if (filled_ == 0) {
            failed_ = std::ferror(file_) != 0;
            byte = 0;
            return false;
        }
    }
    byte = buffer_[next_++];
    return true;
}
