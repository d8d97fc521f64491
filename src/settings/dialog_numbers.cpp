#include "settings/dialog_numbers.h"

uint32_t readDialogNumber(std::string_view text) {
    uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        number = number * 10 + static_cast<uint64_t>(c - '0');
        if (number > kLargestDialogNumber) {
            return kLargestDialogNumber;
        }
    }
    return static_cast<uint32_t>(number);
}

std::string dialogNumberText(int32_t value) {
    return std::to_string(value);
}

int32_t confirmedDialogNumber(std::string_view text, std::string_view shown, int32_t stored) {
    if (text == shown) {
        return stored;
    }
    return static_cast<int32_t>(readDialogNumber(text));
}
