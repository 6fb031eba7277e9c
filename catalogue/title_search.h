#pragma once

// Titles found by a text a user typed or gave, as the user sees them (on
// Linux the table's Windows-1252 as UTF-8), without regard to the case of
// ASCII letters.

// Rows whose title holds text; an empty text matches every row. Returns
// their number.
int findTitlesContaining(const char* text, int* rows);

// The title a user typing text means: of the rows whose title holds it, the
// first that begins with it, else the first with a word that begins with
// it, else the first. -1 where no title holds it.
int titleTypedAs(const char* text);
