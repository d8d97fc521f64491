#pragma once
// How the setup dialogs show and read their numbers: shown with "%d", read back as an
// unsigned whole number of the digits the field holds.
#include <cstdint>
#include <string>
#include <string_view>

// The largest number a field gives: the top of the 32-bit settings it fills, so a long
// row of digits never turns into a negative setting.
constexpr uint32_t kLargestDialogNumber = 2147483647;

// The leading digits of `text` as a number, capped at kLargestDialogNumber; text that
// does not start with a digit (an empty field) reads as 0.
uint32_t readDialogNumber(std::string_view text);

// A setting as its field shows it.
std::string dialogNumberText(int32_t value);

// What a number field gives a setting on confirm: the setting as it was while the field
// still shows exactly what it showed on opening (a negative offset or an oversized value
// stored before survives a dialog confirmed unchanged), else the field's number.
int32_t confirmedDialogNumber(std::string_view text, std::string_view shown, int32_t stored);
