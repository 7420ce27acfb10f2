/*
 * Edits INI text line by line and leaves the rest as it was. parse() splits the text into lines_
 * with a matching crlf_ entry for each, get() and set() locate a key through find(), and
 * serialize() joins the lines again. Lines are classified anew on each lookup, so there is no
 * index to keep in step with edits.
 */
#include "app/ini_doc.h"

#include <cctype>

namespace qv7engine {

namespace {

constexpr size_t npos = std::string::npos;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the casts.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != npos; }

}  // namespace

IniDoc IniDoc::parse(std::string_view text) {
  IniDoc doc;
  if (text.starts_with(kUtf8Bom)) {
    doc.bom_ = true;
    text.remove_prefix(kUtf8Bom.size());
  }
  size_t first_nl = text.find('\n');
  doc.default_crlf_ = first_nl != npos && first_nl > 0 && text[first_nl - 1] == '\r';
  size_t pos = 0;
  // A text that ends in a line feed leaves the loop here, with no empty extra line and final_eol_
  // still true. "a\nb" gives two lines and clears final_eol_ at the break.
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == npos ? text.size() : nl;
    size_t line_end = end;
    // A lone '\r' on the last line is part of its text, not a line end.
    bool crlf = nl != npos && line_end > pos && text[line_end - 1] == '\r';
    if (crlf) --line_end;
    doc.lines_.emplace_back(text.substr(pos, line_end - pos));
    doc.crlf_.push_back(crlf);
    if (nl == npos) {
      doc.final_eol_ = false;
      break;
    }
    pos = nl + 1;
  }
  return doc;
}

bool IniDoc::section_of(std::string_view line, std::string_view& name) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() != '[') return false;
  // Anything after the ']' is ignored, so "[Video] ; note" names the section Video.
  size_t close = t.find(']');
  if (close == npos) return false;
  name = trim(t.substr(1, close - 1));
  return true;
}

bool IniDoc::key_of(std::string_view line, KeyLine& out) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return false;
  size_t eq = line.find('=');
  if (eq == npos) return false;
  // A ';' before the '=' makes the whole line a comment as far as the key goes.
  if (line.substr(0, eq).find(';') != npos) return false;
  out.key = trim(line.substr(0, eq));
  if (out.key.empty()) return false;
  // Offsets count from the start of the untrimmed line, because set() splices the stored line with
  // them. "Key=1 ; why" gives value_begin 4 and value_end 6.
  out.value_begin = eq + 1;
  size_t semi = line.find(';', eq + 1);
  out.value_end = semi == npos ? line.size() : semi;
  return true;
}

size_t IniDoc::find(std::string_view section, std::string_view key, size_t* section_end) const {
  if (section_end) *section_end = npos;
  bool in_section = false;
  bool first_section_open = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    std::string_view name;
    if (section_of(line, name)) {
      in_section = iequals(name, section);
      // Only the first matching header still finds npos here. A section that appears again is
      // searched for the key as well, but new keys go into its first occurrence.
      first_section_open = in_section && section_end && *section_end == npos;
      if (first_section_open) *section_end = i + 1;
      continue;
    }
    if (!in_section) continue;
    // Blank lines do not move the insertion point, so a new key lands above the gap before the
    // next section: header at 0, key at 1 and blank at 2 give 2.
    if (first_section_open && !trim(line).empty()) *section_end = i + 1;
    KeyLine kl;
    // On a hit, section_end may still be short of the section's last line; set() uses it only
    // after a miss.
    if (key_of(line, kl) && iequals(kl.key, key)) return i;
  }
  return npos;
}

std::optional<std::string> IniDoc::get(std::string_view section, std::string_view key) const {
  size_t i = find(trim(section), trim(key), nullptr);
  if (i == npos) return std::nullopt;
  KeyLine kl;
  // find() has already accepted this line through key_of(), so the result needs no check.
  key_of(lines_[i], kl);
  std::string_view line = lines_[i];
  return std::string(trim(line.substr(kl.value_begin, kl.value_end - kl.value_begin)));
}

bool IniDoc::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view skey = trim(key);
  std::string_view ssec = trim(section);
  // Tested on the untrimmed arguments: trim() would hide a line break at either end, and the value
  // is written untrimmed.
  if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return false;
  if (value.find(';') != npos) return false;  // it would read back as a comment
  if (skey.empty() || skey.find_first_of("=;") != npos || skey.front() == '#' ||
      skey.front() == '[' || ssec.find(']') != npos)
    return false;
  size_t section_end = npos;
  size_t i = find(ssec, skey, &section_end);
  if (i != npos) {
    KeyLine kl;
    key_of(lines_[i], kl);
    std::string& line = lines_[i];
    // The blanks after '=' stay too. Setting 20 in "Key = 1 ; why" moves from to 6 and keep_from
    // to 7, which gives "Key = 20 ; why".
    size_t from = kl.value_begin;
    while (from < kl.value_end && (line[from] == ' ' || line[from] == '\t')) ++from;
    // Keep the blanks that stood before a trailing comment, so "Key=1 ; why" stays aligned.
    size_t keep_from = kl.value_end;
    if (keep_from < line.size()) {
      while (keep_from > kl.value_begin && (line[keep_from - 1] == ' ' || line[keep_from - 1] == '\t'))
        --keep_from;
    }
    // With a blank value the two scans cross: "Key= ; c" gives from 5 and keep_from 4, and the
    // blank between them would be written twice.
    if (keep_from < from) keep_from = from;
    line = line.substr(0, from) + std::string(value) + line.substr(keep_from);
    return true;
  }
  std::string entry = std::string(skey) + "=" + std::string(value);
  if (section_end != npos) {
    insert_line(section_end, std::move(entry));
    return true;
  }
  // Sets the new section apart with a blank line, unless the document is empty or already ends in
  // one.
  if (!lines_.empty() && !trim(lines_.back()).empty()) insert_line(lines_.size(), {});
  std::string header;
  header.reserve(ssec.size() + 2);
  header.append(1, '[').append(ssec).append(1, ']');
  insert_line(lines_.size(), std::move(header));
  insert_line(lines_.size(), std::move(entry));
  // Set after the insertions, because insert_line() reads this flag to tell whether the old last
  // line lacked an ending.
  final_eol_ = true;
  return true;
}

void IniDoc::insert_line(size_t at, std::string text) {
  // An unterminated last line gets a line end once something follows it.
  if (at == lines_.size() && !lines_.empty() && !final_eol_) crlf_.back() = default_crlf_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
  // Must go in at the same index as the text, since serialize() pairs the two vectors by position.
  crlf_.insert(crlf_.begin() + static_cast<std::ptrdiff_t>(at), default_crlf_);
}

std::string IniDoc::serialize() const {
  std::string out;
  if (bom_) out += kUtf8Bom;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    if (i + 1 < lines_.size() || final_eol_) out += crlf_[i] ? "\r\n" : "\n";
  }
  return out;
}

}  // namespace qv7engine
