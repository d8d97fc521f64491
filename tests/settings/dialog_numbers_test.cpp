// The setup dialogs' number fields: what a field's text gives when the dialog is confirmed.
#include <gtest/gtest.h>

#include "settings/dialog_numbers.h"

// Digits are read up to the first other character, so "12ab" gives 12 and text that starts with no
// digit gives 0. 2147483647 still passes as typed; from one more upwards the cap is given, however
// long the text.
TEST(DialogNumbers, ReadsDigitsCappedToTheSettingsRange) {
    struct Case {
        const char* text;
        uint32_t number;
    };
    const Case cases[] = {
        {"95", 95},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"12ab", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", kLargestDialogNumber},
        {"99999999999999999999999", kLargestDialogNumber},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readDialogNumber(c.text), c.number) << c.text;
    }
}

TEST(DialogNumbers, ShowsNegativeSettingsAsTheyAre) {
    EXPECT_EQ(dialogNumberText(-1), "-1");
    EXPECT_EQ(dialogNumberText(4800), "4800");
}

// Text equal to what was shown gives the setting back, which is how "-50" survives. Changed text
// counts by its digits, so an emptied field gives 0 and not -50.
TEST(DialogNumbers, AFieldLeftAsShownKeepsItsSetting) {
    EXPECT_EQ(confirmedDialogNumber("-50", "-50", -50), -50);
    EXPECT_EQ(confirmedDialogNumber("50", "-50", -50), 50);
    EXPECT_EQ(confirmedDialogNumber("", "-50", -50), 0);
    EXPECT_EQ(confirmedDialogNumber("7", "7", 7), 7);
}
