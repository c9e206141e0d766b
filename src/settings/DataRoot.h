// DataRoot: where the program's files are.
//
// Files that ship with the program (language files fwl/, instrument patches
// fwp/, data/Tunings.dat, data/Scales_*.dat, data/Fingering.dat) are read from
// the install's share folder, <prefix>/share/fretwright, found beside the
// executable; a development build also finds them in the source tree's data/.
// Files the program writes (data/Fw400.ini, tmp/backup.tmp, tmp/clipboard.tmp,
// edited tunings and fingerings) go under the user's folder:
// $FRETWRIGHT_HOME when set, else $XDG_DATA_HOME/Fretwright, else
// ~/.local/share/Fretwright. Both trees have the same layout, so one relative
// name such as "data/Tunings.dat" addresses a file in either.
//
// The environment is read at every call, so tests may point FRETWRIGHT_HOME
// at a temporary folder before using anything here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class DataRoot {
 public:
  // The user's folder (not created here).
  static std::filesystem::path UserHome();
  // A file under the user's folder; the path is returned whether or not the file exists.
  static std::filesystem::path UserFile(std::string_view relative);

  // The folders searched for shipped files, best first; only existing folders are listed.
  static std::vector<std::filesystem::path> ShippedDirs();
  // The first shipped copy of `relative`, or an empty path when no shipped folder holds it.
  static std::filesystem::path ShippedFile(std::string_view relative);

  // The file to read for `relative`: the user's copy when there is one (an
  // edited tuning library, a language the user added), else the shipped one;
  // empty when neither exists.
  static std::filesystem::path ReadableFile(std::string_view relative);

  // Every folder that may hold files of the sub-folder `relative` (the user's
  // first, then the shipped ones), existing folders only.
  static std::vector<std::filesystem::path> SearchDirs(std::string_view relative);

  // The folders created at start, in this order.
  static const std::vector<std::string>& UserFolders();
  // Creates the user's folder and the folders above; returns the path of the
  // first one that could not be created, or an empty path when all exist.
  static std::filesystem::path CreateUserFolders();

  // The share folder of a build that was given one at configure time (used
  // when the executable's own location cannot be found); set by the build.
  static std::filesystem::path InstalledShareDir();
  // The source tree's data/ folder of a development build.
  static std::filesystem::path DevelopmentDataDir();
};

}  // namespace fw
