// DiscCache: a disc image unpacked once into a folder of the user's cache,
// so that the launcher, its checker and the programs it starts see the disc
// as an ordinary directory (a program cannot run from inside a file).
//
// The cache is $XDG_CACHE_HOME/brino/discs (~/.cache/brino/discs without
// it; %LOCALAPPDATA%\brino\discs on Windows) unless a folder is given. Each
// image has one folder there, named after its volume label and a key made
// from the image's absolute path, size and modification time (and its BIN's
// for a cue sheet): an image changed or moved is unpacked afresh.
//
// Decisions:
// - Nothing half-made is trusted: the disc is unpacked into a work folder
//   named after the process and renamed into place only when complete; a
//   failed or stopped unpack leaves no folder a later run would take, and
//   the work folders of ended processes are removed by the next unpack.
// - Unpacking writes only below the disc's folder: the reader refuses names
//   that could lead elsewhere ('/', '\', ".."), links are not made, and each
//   target is checked to lie inside the folder before it is written.
// - Files are made read-only, as on the disc; they are executable unless
//   the disc's Rock Ridge modes say otherwise.
// - The space the files need is checked first; a full disk during the
//   unpack stops it with a message as well.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The cache folder used when none is given.
std::string DefaultDiscCacheRoot();

// Called while unpacking with bytes written and bytes in all.
using DiscProgress = std::function<void(uint64_t done, uint64_t total)>;

struct DiscFolder {
    std::string discDir;  // the unpacked disc's root
    std::string dataDir;  // the folder that holds FILES\BRINO.INI (or discDir)
    std::string label;    // the volume label
    bool bReused = false; // found complete from an earlier run
    // Where the disc is: read in place (discDir is then the image's own
    // path, see ImageDirectory.h), mounted, or unpacked into the cache.
    enum Where { kInImage, kMounted, kUnpacked } where = kUnpacked;
};

// Makes sure IMAGE is unpacked below CACHEROOT (empty: the default) and
// fills *pFolder. Returns false with *pError set (a sentence naming the
// image or the cache) when the image cannot be read or the cache written.
bool PrepareDiscFolder(const std::string& image, const std::string& cacheRoot,
                       const DiscProgress& progress, DiscFolder* pFolder, std::string* pError);

// Opens IMAGE and makes the folder in it that holds FILES\BRINO.INI the
// current directory, read straight from the image (ImageDirectory.h), and
// the image the current disc. Returns false with *pError set ("cannot read
// the disc image IMAGE: REASON") when it cannot be read. Writes nothing.
bool EnterImageInPlace(const std::string& image, std::string* pError);

// Deletes IMAGE's folder below CACHEROOT (empty: the default). *pRemoved
// says whether there was one. Returns false with *pError set when the
// image cannot be read or the folder cannot be removed.
bool ForgetDiscFolder(const std::string& image, const std::string& cacheRoot, bool* pRemoved,
                      std::string* pError);

// The disc the data directory comes from, for the screen's derived title
// and the hand-off (which shows it to Windows programs as a drive); null
// when the data directory is an ordinary one.
void SetCurrentDisc(const DiscFolder& folder);
const DiscFolder* CurrentDisc();
// Back to an ordinary data directory (a test's next run).
void ForgetCurrentDisc();

// A DiscProgress that draws a bar on stderr once unpacking has taken more
// than a moment, and ends its line when done.
DiscProgress StderrDiscProgress(const std::string& program, const std::string& label);
