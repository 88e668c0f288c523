// What this machine knows of the versions of a catalogue that other machines change too (a
// sync folder carries their saves here, and ours there): the last version this machine
// wrote itself, and the last version that came in from elsewhere. That one is the common
// ancestor of a later merge with another machine's conflict copy: the other machine wrote
// it, or started from it, and this machine's own writes since started from it too. Our own
// write is never taken as the ancestor: merged against itself, our copy would seem
// unchanged and the other side's version would replace it whole.
//
// It is kept outside the catalogue's folder, in the user's state folder
// (${XDG_STATE_HOME:-$HOME/.local/state}/zandrel/versions/), a pair of small files for each
// catalogue, named by its full path; nothing in them is needed to read the catalogue, so
// they are written without waiting for the disk, and any that cannot be read counts as
// nothing known.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/record_digest.h"

namespace store {

// One version of a catalogue as its records' digests, with the key they were made with.
struct KnownVersion {
  DigestKey key = ProcessDigestKey();
  bool existed = false;  // there was a data file at all
  std::vector<RecordDigest> records;
};

// The version of the data file at `path` (this run's key), or why it cannot be read.
std::optional<KnownVersion> VersionOfFile(const std::string& path,
                                          const DigestKey& key = ProcessDigestKey());

// This machine just replaced the data file at `data_path` with records whose digests (this
// run's key) are `written`; the file it replaced lies at `backup_path` now (null or missing
// when it was not kept). When that file was not this machine's own last write, it came in
// from elsewhere and becomes the common ancestor. `taken_in`, when given, is the version a
// merge took in from elsewhere: it becomes the ancestor whatever was replaced.
void NoteOwnWrite(const std::string& data_path, const char* backup_path,
                  std::span<const RecordDigest> written, const KnownVersion* taken_in = nullptr);

// Whether the file at `path` holds what this machine last wrote as the data file at
// `data_path` (the same file, or the same records: a copy of it).
bool HoldsOwnLastWrite(const std::string& data_path, const std::string& path);

// The common ancestor of the catalogue at `data_path`, when this machine knows one.
std::optional<KnownVersion> CommonAncestor(const std::string& data_path);

}  // namespace store
