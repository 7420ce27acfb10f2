// Finding the game's movies: a name as the scenario data writes it (any case, with or without
// ".bik") is looked for in the configured movie folder, the game folder, its movie folders and
// the preference folder's, then in the game folder's movie archives. Movie names are only ever
// compared with folder listings and archive indexes, never joined into a path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"

namespace qv7engine {

// An open movie: the parsed file (all of its bytes) and a video decoder over it.
struct MovieFile {
  std::unique_ptr<qv7assets::BinkFile> bink;
  std::unique_ptr<qv7assets::BinkVideoDecoder> video;
  std::string name;    // lower case, without ".bik"
  std::string source;  // the file's path, or archive path + ":" + file name
  // The first candidate of the last search that was passed over as unreadable, damaged or not
  // showable, as its source, ": " and the reason ("bink: ...", "mix: ..."); empty when none was.
  // The lookup logs nothing: its callers say it with movie_log_refused.
  std::string refused;
};

// A candidate larger than this is passed over: it would be read into memory whole.
inline constexpr uint64_t kMovieMaxBytes = uint64_t(1) << 30;

// Every byte through tolower.
std::string movie_lower(std::string s);

// The folders searched for loose movies, in order, each ending in "/": QV7_MOVIE_DIR when set,
// the game folder, its "Movies/" and "movies/", and the preference folder's "Movies/".
std::vector<std::string> movie_folders();

// Whether a lower-cased file name is that of a movie archive ("movies*.mix", "movmd*.mix").
bool movie_archive_name(const std::string& lower_name);

// Opens the movie into `out`; false when no candidate is a readable movie with a picture.
bool find_movie(const std::string& name, MovieFile& out);

// Whether any of the movies opens; writes "movie X unavailable (skipped)" to the presentation
// log for each non-empty name before the first that does, and movie_log_refused's lines.
bool any_movie(const std::vector<std::string>& names);

// Whether find_movie would open the movie, learnt from each candidate's header, track table and
// frame index: no frame is read or decoded. When none would, `refused` (when given) gets what
// find_movie's `refused` would hold.
bool movie_opens(const std::string& name, std::string* refused = nullptr);

// For a movie that was not found, with the `refused` of its search: when a candidate was passed
// over, writes "[pres] movie NAME refused: SOURCE: REASON" to standard error and "movie NAME
// refused (SOURCE: REASON)" to the presentation log, so that a file that is there says why it
// does not play.
void movie_log_refused(const std::string& name, const std::string& refused);

}  // namespace qv7engine
