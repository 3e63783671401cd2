// The known name closest to a mistyped one, for "did you mean ...?" after
// an unknown option.
//
// Decision: a name counts as close when at most two single-character edits
// (insert, delete, replace, swap of neighbours) turn the word into it, and
// at most a third of the word's length, so short words do not match
// everything. Ties go to the first name listed.
#pragma once

#include <string>
#include <vector>

// The closest of `names`, or empty when none is close.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);
