// Fixtures for the brino-make tests: small palette pictures, a valid project
// to spoil case by case, and reading a data directory's frames back as the
// launcher decodes them.
#pragma once

#include "tools/Picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A w x h palette picture whose pixels and palette depend on `seed`.
IndexedPicture TestPicture(int w, int h, int seed, int colors = 16);

// Writes a valid project into `dir`: two 8x6 intro frames, one button of
// one frame, two sounds. `toml` replaces the project text when not empty.
void WriteSmallProject(const std::string& dir);
extern const char* const kSmallProject;

// The frames of the data directory `dataDir` as the launcher decodes them.
std::vector<SourcePicture> DecodeFrames(const std::string& dataDir);

// Equal pictures: the same colours everywhere, and when both are indexed the
// same pixels and the same palette.
::testing::AssertionResult SamePicture(const SourcePicture& a, const SourcePicture& b);
