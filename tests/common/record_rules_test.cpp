// The rule of a stored surname, which the subject entry, tavtool import and check share.
#include <gtest/gtest.h>

#include <string_view>

#include "common/cp866.h"
#include "common/record_rules.h"

TEST(RecordRules, SurnameIsCapitalsEndingInTwoInitials) {
    struct Case {
        std::string_view surname;
        bool acceptable;
    } cases[] = {
        {"ИВАНОВ А Н"_cp, true},
        {"А Б В"_cp, true},
        {"ЯКОВЛЕВА-ПЕТРОВ А Н"_cp, false},   // a hyphen is no capital letter
        {"КОНСТАНТИНОПОЛЬС А Н"_cp, true},   // the field's 20 characters
        {"КОНСТАНТИНОПОЛЬСК А Н"_cp, false}, // one more
        {"ИВАНОВ"_cp, false},
        {"ИВАНОВ АН"_cp, false},
        {"ИВАНОВ А  Н"_cp, false},
        {"иванов а н"_cp, false},
        {"IVANOV A N", false},
        {"Б В"_cp, false},
        {"", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SurnameAcceptable(k.surname), k.acceptable) << Cp866ToUtf8(k.surname);
}
