// Loading and saving scores, and the automatic backup.
//
// The settings these operations need come in as FileOptions, so that the
// editor fills them from its configuration and tests from their fixtures.
#pragma once

#include <filesystem>
#include <string>

#include "files/FileUi.h"
#include "files/ScoreReader.h"
#include "model/Score.h"

namespace fw::files {

struct FileOptions {
  std::filesystem::path DossierTmp;  // the user folder's tmp/ (backup, clipboard)
  bool AutoBackup = false;
  int AutoBackupEvery = 10;
  cInformations InfoDefaut;  // the configuration's default information for new scores
};

inline constexpr const char* NOM_BACKUP = "backup.tmp";
// Beside the backup: the file of the score it holds (empty for an untitled score).
inline constexpr const char* NOM_BACKUP_FICHIER = "backup.name";

// Makes `score` what a freshly created score given NewScore is.
void RecreerPartition(cPartition& score, const cInformations& infoDefaut);

// Saves with version 300 or 406. Unless `sansBackup`, and when automatic
// backup is on and `score` is the current score, the backup is written first
// and NbModifs restarts. The file is replaced atomically: a failed save
// leaves the previous file intact. Sets the score key from measure 1.
bool SaveScore(cPartition& score, const std::filesystem::path& chemin, int version, bool sansBackup,
               const FileOptions& options, FileUi& ui, bool partitionCourante = true);

// Replaces `score` with the file's content. On any failure `score` is left
// as it was and the message names the file and the reason. `details` receives the status and
// the file's version.
bool LoadScore(cPartition& score, const std::filesystem::path& chemin, const FileOptions& options, FileUi& ui,
               LoadResult* details = nullptr);

// The backup of the current score in tmp/backup.tmp (version 406), with the
// score's file name beside it, so that a recovered score is saved where it
// belongs.
bool EcrireBackup(cPartition& score, const FileOptions& options, FileUi& ui);

// Reads the backup into `score` as the score it was taken from: its file
// name comes back (none when it was untitled or the name is missing) and the
// score counts as modified. On failure `score` is left as it was.
bool RestaurerBackup(cPartition& score, const FileOptions& options, FileUi& ui);

// Counts one modification; with automatic backup on, every AutoBackupEvery
// modifications write the backup and the counter restarts. Returns true
// when a backup was written.
bool NoterModification(cPartition& score, const FileOptions& options, FileUi& ui);

}  // namespace fw::files
