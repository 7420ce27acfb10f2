#pragma once
// An editable INI document for the settings file: it keeps every line the user wrote
// (comments, blank lines, unknown sections and keys, their order) and changes only the
// values it is told to set.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine {

class IniDoc {
 public:
  IniDoc() = default;
  // Splits the text into lines; any text is accepted (a line that is neither a section header
  // nor a key line is kept as it is and otherwise ignored). A UTF-8 byte-order mark at the start,
  // as editors on some systems write, is not part of the first line; serialize puts it back.
  static IniDoc parse(std::string_view text);

  // The value of `key` in `section` (both matched without regard to case): the text after the
  // first "=", cut at a ";" comment and trimmed of blanks. Nothing when absent.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;

  // Gives `key` the value `value` in `section`, in place when the key exists (a trailing comment
  // on its line stays), else appended to the section, appending the section when missing.
  // Returns false and changes nothing when a name or the value holds a line break, the value
  // holds ";" (it would read back as a comment), the key holds
  // "=" or ";" or starts with "#" or "[", or the section name holds "]": such text would change the
  // document's structure instead of one value.
  bool set(std::string_view section, std::string_view key, std::string_view value);

  // The document as text: every line ends as it did when parsed; added lines end as the parsed
  // text's first line did ("\n" by default).
  std::string serialize() const;

  bool empty() const { return lines_.empty(); }

 private:
  struct KeyLine {
    std::string_view key;
    size_t value_begin = 0;  // offset of the first character after '='
    size_t value_end = 0;    // offset of the ';' comment, or the line's end
  };
  static bool section_of(std::string_view line, std::string_view& name);
  static bool key_of(std::string_view line, KeyLine& out);
  // Index of the key's line, or npos; `section_end` receives the index after the last
  // non-blank line of the first matching section (npos when the section is absent).
  size_t find(std::string_view section, std::string_view key, size_t* section_end) const;

  void insert_line(size_t at, std::string text);

  std::vector<std::string> lines_;
  std::vector<bool> crlf_;  // per line: ended in "\r\n"
  bool default_crlf_ = false;
  bool bom_ = false;
  bool final_eol_ = true;
};

}  // namespace qv7engine
