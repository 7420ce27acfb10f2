/*
 * Turns the trigger sections of a map's INI text into a MapTriggerData whose parts refer to each
 * other by index. The parser first builds the name lists, then reads triggers with their events
 * and actions, then tags, variables and cell tags. A name may be used before its own entry is
 * reached, so references create a placeholder that the entry later fills. Because this can grow
 * the trigger list in mid-read, the code holds triggers by index and not by reference across such
 * calls.
 */
#include <algorithm>
#include <cstdint>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"
#include "engine/scenario/ini_list_values.h"
#include "engine/scenario/map_trigger.h"

namespace qv7engine {

namespace {

// A comma list's non-empty pieces, untrimmed: an empty field shifts every later one to the left.
std::vector<std::string_view> map_trigger_fields(std::string_view value) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    // "4,,7" yields two fields, "4" and "7". The views point into value, so they are valid as long
    // as its text is.
    if (end > start) out.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::int32_t map_trigger_number(std::string_view field) { return campaign_text::to_int(field); }

// The fields left after a record count: a count far above them would pad one empty record per
// count without bound, while every record needs at least one field of its own.
std::int32_t map_trigger_capped_count(std::int32_t count, std::size_t fields_left) {
  // Compared in 64 bits. A count of 1000 with 6 fields left becomes 6; a negative count stays
  // negative, so the reading loops do not run.
  return static_cast<std::int32_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(fields_left)));
}

// Serves a single run(), which moves the collected data out. It keeps a reference to the INI,
// which must outlive it.
class MapTriggerParser {
 public:
  explicit MapTriggerParser(const qv7assets::Ini& map) : map_(map) {}

  MapTriggerData run(const std::vector<std::string>& house_types,
                     const std::vector<std::string>& building_types) {
    // The caller's names go in first and so keep their indexes; names found only in the map follow
    // them.
    add_names(data_.house_types, house_types, ini_list_values(map_, "Countries"));
    add_names(data_.building_types, building_types, ini_list_values(map_, "BuildingTypes"));
    add_names(data_.teams, {}, ini_list_values(map_, "TeamTypes"));
    // Creates the tags named by teams before the Tags section is read, so they take the lowest tag
    // indexes and exist even without an entry there.
    for (std::size_t i = 0; i < data_.teams.size(); ++i) {
      const std::string_view tag = map_.find(data_.teams[i], "Tag");
      if (!tag.empty() && !map_trigger_is_none(tag) && data_.find_tag(tag) < 0) tag_ref(tag);
    }
    for (const qv7assets::IniEntry& entry : map_.section("Triggers")) {
      if (map_trigger_is_none(entry.first)) continue;
      const int index = trigger_ref(entry.first);
      if (index >= 0) read_trigger(index, entry.second);
    }
    for (const qv7assets::IniEntry& entry : map_.section("Tags")) {
      if (map_trigger_is_none(entry.first)) continue;
      const int index = tag_ref(entry.first);
      const std::vector<std::string_view> f = map_trigger_fields(entry.second);
      const std::int32_t persistence = f.empty() ? 0 : map_trigger_number(f[0]);
      // The third field names the first trigger of the tag's chain; with fewer fields the tag has
      // none. trigger_ref() may grow the trigger list but not the tag list, so index still fits
      // below.
      const int trigger = f.size() >= 3 ? trigger_ref(f[2]) : -1;
      data_.tags[index].persistence = persistence;
      data_.tags[index].trigger = trigger;
    }
    read_variables();
    read_cell_tags();
    // data_ is a member, so without the move the whole result would be copied.
    return std::move(data_);
  }

 private:
  // Appends names in order and skips those already present in another case. Starting from {"A",
  // "B"}, adding {"b", "C"} gives A, B, C. Positions serve as indexes elsewhere, so the order must
  // stay stable.
  static void add_names(std::vector<std::string>& out, const std::vector<std::string>& first,
                        const std::vector<std::string>& second) {
    for (const std::vector<std::string>* list : {&first, &second}) {
      for (const std::string& name : *list) {
        const bool known = std::any_of(out.begin(), out.end(), [&](const std::string& have) {
          return qv7assets::iequals(have, name);
        });
        if (!known) out.push_back(name);
      }
    }
  }

  // Finds a trigger or appends a placeholder carrying just its name, so forward references get a
  // lasting index. The append may reallocate the list, which invalidates references to its
  // elements.
  int trigger_ref(std::string_view name) {
    if (map_trigger_is_none(name)) return -1;
    const int found = data_.find_trigger(name);
    if (found >= 0) return found;
    MapTriggerType placeholder;
    placeholder.name = std::string(name);
    data_.triggers.push_back(std::move(placeholder));
    return static_cast<int>(data_.triggers.size()) - 1;
  }

  // Finds or creates a tag, like trigger_ref() but with no check for the none marker, so run() and
  // read_cell_tags() test their names first.
  int tag_ref(std::string_view name) {
    const int found = data_.find_tag(name);
    if (found >= 0) return found;
    data_.tags.push_back(MapTagType{std::string(name), 0, -1});
    return static_cast<int>(data_.tags.size()) - 1;
  }

  enum class RefKind { team, trigger, tag };

  // Resolves an action's reference. A field of one or two characters is a position in the list as
  // it stands at this moment, while a longer one is a name: "12" needs at least 13 entries,
  // "01000012" is looked up. An unknown team gives -1, but an unknown trigger or tag is created.
  int typed_ref(std::string_view field, RefKind kind) {
    if (map_trigger_number(field) == -1) return -1;
    if (field.size() <= 2) {
      const std::int32_t n = map_trigger_number(field);
      const std::size_t size = kind == RefKind::team      ? data_.teams.size()
                               : kind == RefKind::trigger ? data_.triggers.size()
                                                          : data_.tags.size();
      return n >= 0 && static_cast<std::size_t>(n) < size ? n : -1;
    }
    if (map_trigger_is_none(field)) return -1;
    switch (kind) {
      case RefKind::team: {
        for (std::size_t i = 0; i < data_.teams.size(); ++i) {
          if (qv7assets::iequals(data_.teams[i], field)) return static_cast<int>(i);
        }
        return -1;
      }
      case RefKind::trigger:
        return trigger_ref(field);
      case RefKind::tag:
        return tag_ref(field);
    }
    return -1;
  }

  // Holds the trigger by index: resolving a linked or action trigger may grow the list.
  void read_trigger(int index, std::string_view value) {
    const std::vector<std::string_view> f = map_trigger_fields(value);
    const auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string_view{}; };
    // The bracketed marker selects house type 0, whereas a missing field or an unknown name gives
    // -1.
    const int house = f.empty()                               ? -1
                      : qv7assets::iequals(f[0], "<none>") ? 0
                                                               : data_.find_house_type(f[0]);
    // Resolved before the reference t is taken below, because a new placeholder could move the
    // triggers and leave t dangling.
    const int linked = f.size() < 2 ? -1 : trigger_ref(f[1]);
    MapTriggerType& t = data_.triggers[static_cast<std::size_t>(index)];
    t.defined = true;
    t.house = house;
    t.linked = linked;
    t.display_name = std::string(field(2).substr(0, 48));
    // The field is a disable flag: "0" means enabled, and a missing field leaves the trigger
    // disabled.
    t.enabled = f.size() >= 4 && map_trigger_number(f[3]) == 0;
    // Fields 4, 5 and 6 fill difficulty slots 0, 1 and 2; a missing one switches the trigger off
    // at that level.
    for (std::size_t i = 0; i < 3; ++i) t.difficulty[i] = f.size() > 4 + i && map_trigger_number(f[4 + i]) != 0;
    // A copy, since read_actions() can grow the trigger list. t must not be used after that call.
    const std::string name = t.name;
    read_events(index, map_.find("Events", name));
    read_actions(index, map_.find("Actions", name));
  }

  // Each record is an id, a kind and a value, plus one text field when the kind is 2.
  // "2,13,0,10,1,0,5" holds event 13 with value 10 and event 1 with value 5. Running out of fields
  // leaves the rest of the record at its defaults.
  void read_events(int index, std::string_view value) {
    if (value.empty()) return;
    const std::vector<std::string_view> f = map_trigger_fields(value);
    std::size_t at = 1;
    const std::int32_t count = f.empty() ? 0 : map_trigger_capped_count(map_trigger_number(f[0]), f.size() - 1);
    std::vector<MapEvent> events;
    for (std::int32_t n = 0; n < count; ++n) {
      MapEvent e;
      std::int32_t kind = 0;
      if (at < f.size()) e.id = map_trigger_number(f[at++]);
      if (at < f.size()) kind = map_trigger_number(f[at++]);
      if (at < f.size()) {
        e.value = map_trigger_number(f[at]);
        if (kind == 1) e.text = std::string(f[at]);
        ++at;
      }
      if (kind == 2 && at < f.size()) e.text = std::string(f[at++].substr(0, 24));
      events.push_back(std::move(e));
    }
    // Stored last to first, so the example above becomes event 1, then event 13. The position
    // chosen here is what the runtime uses for latched bits and recorded houses.
    std::reverse(events.begin(), events.end());
    data_.triggers[static_cast<std::size_t>(index)].events = std::move(events);
  }

  // Each record is an id, a kind, one field typed by that kind, a number for each slot of params
  // and one closing field. Unlike events, actions keep the order of the text.
  void read_actions(int index, std::string_view value) {
    if (value.empty()) return;
    const std::vector<std::string_view> f = map_trigger_fields(value);
    std::size_t at = 1;
    const std::int32_t count = f.empty() ? 0 : map_trigger_capped_count(map_trigger_number(f[0]), f.size() - 1);
    std::vector<MapAction> actions;
    for (std::int32_t n = 0; n < count; ++n) {
      MapAction a;
      std::int32_t kind = 0;
      if (at < f.size()) a.id = map_trigger_number(f[at++]);
      if (at < f.size()) kind = map_trigger_number(f[at++]);
      if (at < f.size()) apply_typed(a, kind, f[at++]);
      for (std::int32_t& p : a.params) p = at < f.size() ? map_trigger_number(f[at++]) : 0;
      if (at < f.size()) {
        const std::string_view last = f[at++];
        // The closing field is a number for kinds 5 and 9, is read but dropped for kind 11, and is
        // waypoint letters otherwise. Dropping it still advances at, so the next record starts in
        // the right place.
        if (kind == 5 || kind == 9) {
          a.value = map_trigger_number(last);
        } else if (kind != 11) {
          a.waypoint = map_waypoint_letters(last);
        }
      }
      actions.push_back(std::move(a));
    }
    // Looked up by index only now, because apply_typed() may have added triggers during the loop.
    data_.triggers[static_cast<std::size_t>(index)].actions = std::move(actions);
  }

  // Stores the typed field in the member that its kind calls for. Kinds 1 and 5 keep the raw text
  // next to the team index, so the name survives when the team is unknown. An unlisted kind stores
  // nothing.
  void apply_typed(MapAction& a, std::int32_t kind, std::string_view field) {
    switch (kind) {
      case 0:
      case 11:
        a.value = map_trigger_number(field);
        break;
      case 1:
      case 5:
        a.team = typed_ref(field, RefKind::team);
        a.text = std::string(field);
        break;
      case 2:
        a.trigger = typed_ref(field, RefKind::trigger);
        break;
      case 3:
        a.tag = typed_ref(field, RefKind::tag);
        break;
      case 4:
        if (map_trigger_number(field) != -1) a.text = std::string(qv7assets::trim(field));
        break;
      case 6:
      case 7:
      case 8:
        a.text = std::string(field);
        break;
      case 9:
      case 10:
        a.text = std::string(field.substr(0, 24));
        break;
      default:
        break;
    }
  }

  void read_variables() {
    // Sized in full up front, so slots without an entry start at 0 even when the section is
    // missing.
    data_.variable_init.assign(MapTriggerData::kLocalVariables, 0);
    std::size_t walked = 0;
    for (const qv7assets::IniEntry& entry : map_.section("VariableNames")) {
      // Counts entries walked, not accepted, so one with a bad index still uses up part of the
      // limit.
      if (walked++ >= MapTriggerData::kLocalVariables) break;
      const std::int32_t index = map_trigger_number(entry.first);
      if (index < 0 || index >= static_cast<std::int32_t>(MapTriggerData::kLocalVariables)) continue;
      const std::vector<std::string_view> f = map_trigger_fields(entry.second);
      // An entry "3=Bridge,1" sets slot 3 to 1; with one field the slot is left as it is.
      if (f.size() >= 2) data_.variable_init[static_cast<std::size_t>(index)] = map_trigger_number(f[1]) != 0 ? 1 : 0;
    }
  }

  // The first entry for a cell wins; a tag named only by a losing entry still exists.
  void read_cell_tags() {
    for (const qv7assets::IniEntry& entry : map_.section("CellTags")) {
      if (map_trigger_is_none(entry.second)) continue;
      const int tag = tag_ref(entry.second);
      const std::int32_t n = map_trigger_number(entry.first);
      // The key packs the cell as y * 1000 + x: 45012 is x 12, y 45.
      const std::int32_t x = n % 1000;
      const std::int32_t y = n / 1000;
      const bool taken = std::any_of(data_.cell_tags.begin(), data_.cell_tags.end(),
                                     [&](const MapCellTag& c) { return c.x == x && c.y == y; });
      if (!taken) data_.cell_tags.push_back(MapCellTag{x, y, tag});
    }
  }

  const qv7assets::Ini& map_;
  MapTriggerData data_;
};

}  // namespace

MapTriggerData parse_map_triggers(const qv7assets::Ini& map,
                                  const std::vector<std::string>& house_types,
                                  const std::vector<std::string>& building_types) {
  return MapTriggerParser(map).run(house_types, building_types);
}

}  // namespace qv7engine
