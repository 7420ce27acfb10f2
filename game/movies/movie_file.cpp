#include "game/movies/movie_file.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "app/paths.h"
#include "assets/mix.h"
#include "assets/read_file.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMovieMinBytes = qv7assets::bink_layout::kHeaderSize;
constexpr uintmax_t kMovieMinArchiveBytes = 64;

// What a search reads of each candidate: all of it, to play it, or its header, track table and
// frame index, to learn whether it would open (nothing after them decides that).
enum class MovieRead { whole, head };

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

// Passes a candidate over; the first of a search is kept with its reason for the callers' logs.
bool movie_refuse(MovieFile& out, const std::string& source, const std::string& why) {
  if (out.refused.empty()) out.refused = source + ": " + why;
  out.video.reset();
  return false;
}

// A candidate beyond the cap is never read: it would sit in memory whole while it plays.
bool movie_too_large(uint64_t size, const std::string& source, MovieFile& out) {
  if (size <= kMovieMaxBytes) return false;
  movie_refuse(out, source,
               "bink: " + std::to_string(size) + " bytes, more than the " + std::to_string(kMovieMaxBytes) +
                   " a movie may take in memory");
  return true;
}

// A candidate of `size` bytes as `how` wants it, through `start(n)`, which reads its first n bytes.
template <class Start>
std::vector<uint8_t> movie_read(MovieRead how, uint64_t size, Start start) {
  if (how == MovieRead::whole) return start(size);
  std::vector<uint8_t> header = start(std::min<uint64_t>(size, kMovieMinBytes));
  if (header.size() < kMovieMinBytes) return header;
  return start(qv7assets::bink_head_bytes(header.data(), size));
}

// The first `count` bytes of a loose file; throws as read_file does when they cannot be read.
std::vector<uint8_t> movie_read_start(const fs::path& path, uint64_t count) {
  if (count == 0) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open file: " + path.string());
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("short read: " + path.string());
  return bytes;
}

// The tests of a candidate's bytes: the parse (which refuses a short file and a foreign
// signature first), at least one frame, and a decoder that accepts the movie. Every refusal is
// kept with its reason. For a head-only read the verdict is the same as for the whole file: the
// parse and the demuxer the decoder opens look at nothing past the frame index.
bool movie_open_bytes(std::vector<uint8_t> bytes, const std::string& stem, const std::string& source,
                      MovieFile& out) {
  try {
    out.bink = std::make_unique<qv7assets::BinkFile>(qv7assets::BinkFile::parse(std::move(bytes)));
  } catch (const std::exception& e) {
    out.bink.reset();
    return movie_refuse(out, source, e.what());
  }
  // The parse has refused a picture without pixels; a movie of no frames has nothing to show.
  if (out.bink->frames < 1) return movie_refuse(out, source, "bink: no frames to show");
  try {
    out.video = std::make_unique<qv7assets::BinkVideoDecoder>(*out.bink);
  } catch (const std::exception& e) {
    return movie_refuse(out, source, e.what());
  }
  out.name = stem;
  out.source = source;
  return true;
}

bool movie_search(const std::string& name, MovieRead how, MovieFile& out) {
  std::string stem, target;
  if (!movie_target(name, stem, target)) return false;
  out.video.reset();
  out.refused.clear();
  for (const std::string& dir : movie_folders()) {
    const bool found = movie_each_file(dir, [&](const fs::path& path, const std::string& lower) {
      if (lower != target) return false;
      const std::string source = path.string();
      const uintmax_t size = movie_file_size(path);
      if (movie_too_large(size, source, out)) return false;
      std::vector<uint8_t> bytes;
      try {
        bytes = how == MovieRead::whole
                    ? qv7assets::read_file(source)
                    : movie_read(MovieRead::head, size, [&](uint64_t n) { return movie_read_start(path, n); });
      } catch (const std::exception& e) {
        return movie_refuse(out, source, e.what());
      }
      return movie_open_bytes(std::move(bytes), stem, source, out);
    });
    if (found) return true;
  }
  return movie_each_file(env_install_dir(), [&](const fs::path& path, const std::string& lower) {
    if (!movie_archive_name(lower) || movie_file_size(path) < kMovieMinArchiveBytes) return false;
    const std::string source = path.string() + ":" + target;
    std::vector<uint8_t> bytes;
    try {
      const qv7assets::MixFile mix = qv7assets::MixFile::open_path(path.string());
      const qv7assets::MixEntry* e = mix.find(target);
      if (!e) return false;
      if (movie_too_large(e->size, source, out)) return false;
      // An archive that does not open holds no candidate; an entry that does not read is one.
      try {
        bytes = movie_read(how, e->size, [&](uint64_t n) { return mix.read_head(*e, static_cast<size_t>(n)); });
      } catch (const std::exception& x) {
        return movie_refuse(out, source, x.what());
      }
    } catch (const std::exception&) {
      return false;
    }
    return movie_open_bytes(std::move(bytes), stem, source, out);
  });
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

bool find_movie(const std::string& name, MovieFile& out) { return movie_search(name, MovieRead::whole, out); }

bool movie_opens(const std::string& name, std::string* refused) {
  MovieFile file;
  const bool opens = movie_search(name, MovieRead::head, file);
  if (!opens && refused) *refused = file.refused;
  return opens;
}

void movie_log_refused(const std::string& name, const std::string& refused) {
  if (refused.empty()) return;
  SDL_Log("[pres] movie %s refused: %s", name.c_str(), refused.c_str());
  pres_log(0, "movie " + name + " refused (" + refused + ")");
}

bool any_movie(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    MovieFile file;
    if (find_movie(name, file)) return true;
    if (name.empty()) continue;
    pres_log(0, "movie " + name + " unavailable (skipped)");
    movie_log_refused(name, file.refused);
  }
  return false;
}

}  // namespace qv7engine
