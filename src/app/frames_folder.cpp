#include "app/frames_folder.h"

#include <filesystem>
#include <system_error>

bool makeFramesFolder(const std::string& folder, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make the frames folder " + folder + ": " + failure.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, failure)) {
        error = "the frames folder " + folder + " is not a folder";
        return false;
    }
    return true;
}
