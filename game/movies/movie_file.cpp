#include "game/movies/movie_file.h"

#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/paths.h"
#include "assets/mix.h"
#include "assets/read_file.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMovieMinBytes = 44;  // a header's size
constexpr uintmax_t kMovieMinArchiveBytes = 64;

// The target file name ("stem.bik") and stem of a movie name; false for an empty name.
bool movie_target(const std::string& name, std::string& stem, std::string& target) {
  if (name.empty()) return false;
  stem = movie_lower(name);
  if (stem.size() > 4 && stem.ends_with(".bik")) stem.resize(stem.size() - 4);
  target = stem + ".bik";
  return true;
}

// Calls `each(path, lower_name)` for every regular file directly in `dir` until it returns true.
template <class Each>
bool movie_each_file(const std::string& dir, Each each) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec) || ec) return false;
  fs::directory_iterator it(dir, ec);
  if (ec) return false;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code tec;
    bool regular = false;
    const fs::file_type t = it->symlink_status(tec).type();
    if (!tec && t == fs::file_type::regular) {
      regular = true;
    } else if (tec || t == fs::file_type::symlink || t == fs::file_type::unknown || t == fs::file_type::none) {
      std::error_code sec;
      regular = fs::is_regular_file(it->path(), sec) && !sec;
    }
    if (!regular) continue;
    if (each(it->path(), movie_lower(it->path().filename().string()))) return true;
    if (ec) break;
  }
  return false;
}

uintmax_t movie_file_size(const fs::path& p) {
  std::error_code ec;
  const uintmax_t n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// Steps 6 to 8 of a candidate: the signature, the parse, a picture and at least one frame, and
// a decoder that accepts the movie.
bool movie_open_bytes(std::vector<uint8_t> bytes, const std::string& stem, const std::string& source,
                      MovieFile& out) {
  if (bytes.size() < kMovieMinBytes || bytes[0] != 'B' || bytes[1] != 'I' || bytes[2] != 'K') return false;
  auto refuse = [&](const std::exception& e) {
    if (out.refused.empty()) out.refused = source + ": " + e.what();
    out.video.reset();
    return false;
  };
  try {
    out.bink = std::make_unique<qv7assets::BinkFile>(qv7assets::BinkFile::parse(std::move(bytes)));
  } catch (const std::exception& e) {
    out.bink.reset();
    return refuse(e);
  }
  if (out.bink->frames < 1 || out.bink->width < 1) return false;
  try {
    out.video = std::make_unique<qv7assets::BinkVideoDecoder>(*out.bink);
  } catch (const std::exception& e) {
    return refuse(e);
  }
  out.name = stem;
  out.source = source;
  return true;
}

}  // namespace

std::string movie_lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> movie_folders() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("QV7_MOVIE_DIR")) out.push_back(std::string(env) + "/");
  const std::string game = env_install_dir();
  out.push_back(game);
  out.push_back(game + "Movies/");
  out.push_back(game + "movies/");
  if (const std::string pref = pref_dir_path(); !pref.empty()) out.push_back(pref + "Movies/");
  return out;
}

bool movie_archive_name(const std::string& n) {
  return n.size() > 3 && n.ends_with(".mix") && (n.starts_with("movies") || n.starts_with("movmd"));
}

bool find_movie(const std::string& name, MovieFile& out) {
  std::string stem, target;
  if (!movie_target(name, stem, target)) return false;
  out.video.reset();
  out.refused.clear();
  for (const std::string& dir : movie_folders()) {
    const bool found = movie_each_file(dir, [&](const fs::path& path, const std::string& lower) {
      if (lower != target) return false;
      // A file beyond the cap is never read: it would sit in memory whole while it plays.
      if (movie_file_size(path) > kMovieMaxBytes) return false;
      std::vector<uint8_t> bytes;
      try {
        bytes = qv7assets::read_file(path.string());
      } catch (const std::exception&) {
        return false;
      }
      return movie_open_bytes(std::move(bytes), stem, path.string(), out);
    });
    if (found) return true;
  }
  return movie_each_file(env_install_dir(), [&](const fs::path& path, const std::string& lower) {
    if (!movie_archive_name(lower) || movie_file_size(path) < kMovieMinArchiveBytes) return false;
    std::vector<uint8_t> bytes;
    try {
      const qv7assets::MixFile mix = qv7assets::MixFile::open_path(path.string());
      const qv7assets::MixEntry* e = mix.find(target);
      if (!e || e->size > kMovieMaxBytes) return false;
      bytes = mix.read(*e);
    } catch (const std::exception&) {
      return false;
    }
    return movie_open_bytes(std::move(bytes), stem, path.string() + ":" + target, out);
  });
}

bool any_movie(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    MovieFile file;
    if (find_movie(name, file)) return true;
    if (!name.empty()) pres_log(0, "movie " + name + " unavailable (skipped)");
  }
  return false;
}

bool movie_available(const std::string& name) {
  std::string stem, target;
  if (!movie_target(name, stem, target)) return false;
  for (const std::string& dir : movie_folders()) {
    const bool found = movie_each_file(dir, [&](const fs::path& path, const std::string& lower) {
      if (lower != target) return false;
      const uintmax_t n = movie_file_size(path);
      return n >= kMovieMinBytes && n <= kMovieMaxBytes;
    });
    if (found) return true;
  }
  return movie_each_file(env_install_dir(), [&](const fs::path& path, const std::string& lower) {
    if (!movie_archive_name(lower) || movie_file_size(path) < kMovieMinArchiveBytes) return false;
    try {
      const qv7assets::MixFile mix = qv7assets::MixFile::open_path(path.string());
      const qv7assets::MixEntry* e = mix.find(target);
      return e && e->size <= kMovieMaxBytes;
    } catch (const std::exception&) {
      return false;
    }
  });
}

}  // namespace qv7engine
