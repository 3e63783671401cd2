// The current directory inside a disc image: `brino IMAGE` plays the screen
// straight from the image, with no mount, no root and no copy.
//
// While a folder of an image is the current directory, every relative DOS
// path the layers above open, judge or change into (CFile, _chdir, the
// file's kind, the sound call) names a file of the image. Such a file's
// host path is the image's absolute path followed by the path inside it,
// "/home/ann/game.iso/FILES/BRINO.INI": nothing on the host can have that
// name, since the image is a file, so the path is never mistaken for
// another, and messages and a dry run name the image and the file in it.
//
// Decisions:
// - The image's files are read-only: an open for writing fails (EROFS).
// - ".." never leaves the image: a path climbing above its root names
//   nothing. Links in the image are not followed (the disc cache does not
//   make them either): they name nothing.
// - Changing into a host directory (an absolute path) leaves the image;
//   ReturnToDirectory with a path inside the image enters it again.
// - Only the thread that runs the launcher changes the directory; reads
//   may come from several threads at once.
#pragma once

#include "platform/DiscImage.h"

#include <memory>
#include <string>
#include <sys/stat.h>

// Makes FOLDER ("" for the root, '/'-separated) of DISC the current
// directory. IMAGEPATH names the image as given; it is made absolute here.
void EnterImageDirectory(std::shared_ptr<const DiscImage> disc, const std::string& imagePath,
                         const std::string& folder);
// Forgets the image: relative paths are the host's again.
void LeaveImageDirectory();

// Whether the current directory lies inside the image.
bool InImageDirectory();
// The image in use (even while a host directory is current), or null; and
// its absolute path ("" when none).
std::shared_ptr<const DiscImage> CurrentImage();
std::string CurrentImagePath();

// What a host path names with respect to the image.
enum class ImagePlace { kNotInImage, kMissing, kRoot, kEntry };
// For a host path below the image's path: its entry (*ppEntry; null for the
// root and for nothing). kNotInImage for any other path.
ImagePlace FindInImage(const std::string& hostPath, const DiscImage::Entry** ppEntry);

// For ResolveDosPath: when PATH ('/'-separated) is relative while the
// image is current, or lies below the image's path, sets *pHost to the
// host path of what it names in the image (names matched as on a
// directory; kept as written where nothing matches) and returns true.
bool ResolveInImage(const std::string& path, std::string* pHost);

// stat and access for paths the data names: the image's files answer as a
// read-only directory's would (size, execute bits from Rock Ridge, the
// image's own time); any other path goes to the system. 0, or -1 with
// errno set.
int StatDataPath(const std::string& hostPath, struct stat* pSt);
int AccessDataPath(const std::string& hostPath, int mode);

// _chdir's step for the image: for a host path below the image, enters the
// folder (0) or fails (-1, errno set); 1 for any other path, which the
// caller changes into on the host (and then calls LeftImageDirectory).
int ChangeImageDirectory(const std::string& hostPath);
void LeftImageDirectory();
