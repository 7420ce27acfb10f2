/*
 * Tallies presentation messages by kind and optionally keeps them as text lines. pres_log matches
 * a message's prefix, builds a key such as "snd(name)" and raises its counter in a global map;
 * counting goes on even when no lines are kept. Sound messages also count their reason in
 * parentheses. The two string cleaners at the end are independent of the trace.
 */
#include "render/pres_log.h"

#include <cctype>

namespace qv7engine {

std::map<std::string, int32_t> g_pres_audio_counts;
std::vector<std::string> g_pres_log;
bool g_pres_log_on = false;
bool g_pres_play_log = false;

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The word that follows a prefix of `skip` bytes, up to the next space.
std::string_view word_after(std::string_view message, size_t skip) {
  // The callers have matched a prefix of this length, so substr can't throw; without a space the
  // whole rest is the word.
  const std::string_view rest = message.substr(skip);
  return rest.substr(0, rest.find(' '));
}

void count(std::string_view kind, std::string_view name) {
  std::string key;
  key.reserve(kind.size() + name.size() + 2);
  key.append(kind).append("(").append(name).append(")");
  ++g_pres_audio_counts[key];
}

// The reason in parentheses, digits dropped so that "report 2" and "report 3" count together.
void count_reason(std::string_view message) {
  // Takes the first "(" and the last ")", so nested parentheses stay inside: "(report 2)" counts
  // as "why(report_)".
  const size_t open = message.find('(');
  const size_t close = message.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || open >= close) return;
  std::string why;
  for (char c : message.substr(open + 1, close - open - 1)) {
    if (c >= '0' && c <= '9') continue;
    why.push_back(c == ' ' ? '_' : c);
  }
  count("why", why);
}

}  // namespace

void pres_log(long frame, std::string_view message) {
  if (starts_with(message, "sound ")) {
    count("snd", word_after(message, 6));
    count_reason(message);
  } else if (starts_with(message, "eva-play ")) {
    count("eva", word_after(message, 9));
  } else if (starts_with(message, "eva-request ")) {
    count("evareq", word_after(message, 12));
  }
  // g_pres_log_on keeps lines without limit; the play log alone stops adding at the cap.
  if (g_pres_log_on || (g_pres_play_log && g_pres_log.size() < kPresPlayLogCap)) {
    std::string line = "[pres] f=";
    line.append(std::to_string(frame)).append(" ").append(message);
    g_pres_log.push_back(std::move(line));
  }
}

std::string pres_clean(std::string_view value) {
  // Without a ';' find returns npos and substr keeps the whole value; a blank value ends up empty.
  value = value.substr(0, value.find(';'));
  size_t first = 0;
  size_t last = value.size();
  while (first < last && std::isspace(static_cast<unsigned char>(value[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(value[last - 1]))) --last;
  return std::string(value.substr(first, last - first));
}

std::string pres_upper(std::string value) {
  // The cast matters: toupper is undefined for negative char values.
  for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return value;
}

}  // namespace qv7engine
