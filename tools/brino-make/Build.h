// brino-make build: a project file to a launcher data directory.
//
// Order: the project file is read and checked (keys, paths, frame lists,
// equal frame counts, the launcher's own limits on counts and sizes) before
// any picture is opened; then every frame is read, reduced to 256 colours
// when it is not a palette picture and packed, two frames at a time; then
// every frame's size and every click area is checked against the picture;
// only then is the data directory written (see DataDirWriter.h), and
// checked once more there as brino-check checks it. Any problem stops the
// build with nothing written.
#pragma once

#include <string>
#include <vector>

struct BuildOptions {
    bool bProgress = false; // draw the progress bar
};

struct BuildResult {
    std::vector<std::string> problems; // the build wrote nothing when there are any
    std::vector<std::string> warnings;
    int nFrames = 0;
    unsigned long long decodedBytes = 0;
    double secondsReading = 0, secondsWriting = 0; // frames read, reduced and packed; the rest
    std::string startTitle, startLabel;            // the project's [start-files], as written there
};

bool BuildDataDir(const std::string& projectFile, const std::string& outDir,
                  const BuildOptions& options, BuildResult* pResult);

// Adds the frames' declared (decoded) sizes to pResult's decodedBytes and
// nFrames, and warns when the launcher, with its default memory budget,
// would refuse that total.
void AddDeclaredSizes(const std::vector<unsigned long>& sizes, BuildResult* pResult);
