#include "assets/asset_fs.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "assets/asset_log.h"
#include "assets/file_ci.h"

namespace qv7assets {

namespace {

// Numbered patch archives: the highest number is searched first, so a later patch wins.
void add_patch_range(std::vector<std::string>& names, std::string_view stem) {
  char buf[32];
  for (int n = 99; n >= 1; --n) {
    std::snprintf(buf, sizeof buf, "%.*s%02d.mix", static_cast<int>(stem.size()), stem.data(), n);
    names.emplace_back(buf);
  }
}

std::string stem(std::string_view file) { return std::string(file.substr(0, file.rfind('.'))); }

}  // namespace

// The search order follows the game's own: the string-table archives, then the expansion's
// archives ahead of the base game's, each patch ahead of the archive it patches, and the
// theater's archives last.
std::vector<std::string> asset_archive_names(const TheaterChain& chain) {
  std::vector<std::string> names = {"langmd.mix", "language.mix"};
  add_patch_range(names, "expandmd");
  names.emplace_back(kExpansionMainArchive);
  add_patch_range(names, "expand");
  for (const char* n : {"qv7.mix", "cachemd.mix", "cache.mix", "localmd.mix", "local.mix",
                        "tarrmd.mix", "tarrock.mix", "cameomd.mix", "cameo.mix"})
    names.emplace_back(n);
  names.push_back("iso" + std::string(chain.extension) + "md.mix");
  names.push_back(stem(chain.theater_mix) + "md.mix");
  names.emplace_back(chain.iso_mix);
  names.emplace_back(chain.theater_mix);
  names.emplace_back("generic.mix");
  return names;
}

AssetFS::AssetFS(const std::string& game_dir, const TheaterChain& chain) {
  const std::vector<std::string> names = asset_archive_names(chain);
  std::vector<std::optional<MixFile>> opened(names.size());
  std::vector<bool> failed(names.size(), false);
  auto note_failure = [&](size_t i, const std::exception& ex) {
    failed[i] = true;
    asset_warn("[assets] " + names[i] + " skipped: " + ex.what());
  };

  for (size_t i = 0; i < names.size(); ++i) {
    std::string path = find_file_ci(game_dir, names[i]);
    if (path.empty()) continue;
    try {
      opened[i] = MixFile::open_path(path);
    } catch (const std::exception& ex) {
      note_failure(i, ex);
    }
  }
  // A nested archive may sit in an archive searched after it (a patch inside the main
  // archive), so parents are looked for among all opened ones until nothing more resolves.
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t i = 0; i < names.size(); ++i) {
      if (opened[i] || failed[i]) continue;
      const uint32_t id = mix_id(names[i]);
      for (size_t p = 0; p < names.size(); ++p) {
        const MixEntry* e = opened[p] ? opened[p]->find(id) : nullptr;
        if (!e) continue;
        try {
          opened[i] = opened[p]->open_nested(*e);
        } catch (const std::exception& ex) {
          note_failure(i, ex);
        }
        progress = true;
        break;
      }
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (opened[i]) add(names[i], std::move(*opened[i]));
}

void AssetFS::add(std::string name, MixFile archive) {
  if (!has_expansion_ && name == kExpansionMainArchive) {
    has_expansion_ = true;
    expansion_pos_ = archives_.size();
  }
  archives_.push_back({std::move(name), std::move(archive)});
}

const MixEntry* AssetFS::find_id(uint32_t id, size_t end, size_t* where) const {
  for (size_t i = 0; i < end; ++i) {
    if (const MixEntry* e = archives_[i].mix.find(id)) {
      *where = i;
      return e;
    }
  }
  return nullptr;
}

const MixEntry* AssetFS::find(std::string_view file, const MixFile** archive,
                              std::string* archive_name, bool before_expansion) const {
  size_t where = 0;
  const size_t end = before_expansion ? expansion_position() : archives_.size();
  const MixEntry* e = find_id(mix_id(file), end, &where);
  if (e) {
    if (archive) *archive = &archives_[where].mix;
    if (archive_name) *archive_name = archives_[where].name;
  }
  return e;
}

bool AssetFS::read(std::string_view file, std::vector<uint8_t>& out) const {
  const MixFile* archive = nullptr;
  const MixEntry* e = find(file, &archive);
  if (!e) return false;
  out = archive->read(*e);
  return true;
}

std::string find_art(const AssetFS& fs, const std::vector<std::string>& bases,
                     const std::vector<std::string>& extensions, std::vector<uint8_t>* out,
                     bool before_expansion) {
  for (const auto& ext : extensions) {
    for (const auto& base : bases) {
      std::string file = base + ext;
      const MixFile* archive = nullptr;
      if (const MixEntry* e = fs.find(file, &archive, nullptr, before_expansion)) {
        if (out) *out = archive->read(*e);
        return file;
      }
    }
  }
  return {};
}

}  // namespace qv7assets
