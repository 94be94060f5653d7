/*
 * Runs Account_Form_Error over a table of filled-in forms and compares the message it gives, where
 * an empty message means the form is accepted.
 */
#include "screens/account_form.h"

#include <gtest/gtest.h>

namespace {

struct Form_Case {
    const char* name;
    // Filled by position as name, password, repeated password and address; reordering the members
    // would silently shift the values in each row.
    Account_Form form;
    const char* message;
};

// "ab" fails and "ann" passes, which fixes the minimum at three. The address needs only an at sign
// and a full stop, in either order.
const Form_Case CASES[] = {
    {"a short name is told first, whatever else is wrong", {"ab", "", "x", "nothing"},
     "USERNAME MUST BE AT LEAST 3 CHARACTERS!!!"},
    {"empty name", {"", "secret", "secret", "a@b.c"}, "USERNAME MUST BE AT LEAST 3 CHARACTERS!!!"},
    {"short password before the mismatch", {"ann", "ab", "abc", "nothing"},
     "PASSWORD MUST BE AT LEAST 3 CHARACTERS!!!"},
    {"passwords differing only in case", {"ann", "Secret", "secret", "a@b.c"}, "PASSWORD'S DO NOT MATCH!!!"},
    {"address without an at sign", {"ann", "abc", "abc", "name.example"}, "EMAIL APPEARS INVALID!!!"},
    {"address without a full stop", {"ann", "abc", "abc", "name@example"}, "EMAIL APPEARS INVALID!!!"},
    {"full stop before the at sign is enough", {"ann", "abc", "abc", ".x@y"}, ""},
    {"three characters are enough", {"ann", "abc", "abc", "a@b.c"}, ""},
};

TEST(Account_Form_Test, FirstFailingCheckGivesItsMessage)
{
    for (const Form_Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Account_Form_Error(c.form), c.message);
    }
}

} // namespace
