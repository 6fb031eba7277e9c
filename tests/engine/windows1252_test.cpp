/*
 * Checks that Windows-1252 bytes become UTF-8 of two or three bytes each, and that a character
 * without room is dropped whole.
 */
#include <gtest/gtest.h>

#include "platform/windows1252.h"

TEST(Windows1252, ConvertsTheTableCharactersAndCutsAtWholeCharacters) {
    char text[64];
    windows1252ToUtf8("Fausset\xE9 Amour (J)", text, sizeof text);
    EXPECT_STREQ(text, "Fausset\xC3\xA9 Amour (J)");
    windows1252ToUtf8("Rom\xB2 Linda\xB3 Ranma \xBD", text, sizeof text);
    EXPECT_STREQ(text, "Rom\xC2\xB2 Linda\xC2\xB3 Ranma \xC2\xBD");
    // The euro and trade mark signs take three bytes each.
    windows1252ToUtf8("\x80\x99", text, sizeof text);
    EXPECT_STREQ(text, "\xE2\x82\xAC\xE2\x84\xA2");
    windows1252ToUtf8("ab\xE9", text, 4);  // no room for both bytes of the last one
    EXPECT_STREQ(text, "ab");
}
