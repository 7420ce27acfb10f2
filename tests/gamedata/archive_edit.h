#pragma once
// Changing single files of a written game folder, for the tests of what the loaders do when a
// file is missing, damaged or different: an archive is read, rebuilt without or with the
// named members (in an archive nested in it when a path is given) and written back.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv7gamedata {

struct ArchiveEdit {
  std::string file;                 // the top-level archive, a path in the folder
  std::vector<std::string> nested;  // archives inside it, outermost first; empty: the top level
  std::vector<std::string> drop;    // member names to take out
  std::vector<std::pair<std::string, std::vector<uint8_t>>> put;  // members added or replaced
};

// Throws std::runtime_error when the archive or a nested archive cannot be read.
void edit_archive(const ArchiveEdit& edit);

// A member's bytes, following `nested`; throws when it is not there.
std::vector<uint8_t> read_member(const std::string& file, const std::vector<std::string>& nested,
                                 const std::string& name);

}  // namespace qv7gamedata
