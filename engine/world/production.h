// Production queue arithmetic shared by the human houses' economy, the production commands
// and the computer players: build times, paying an item in 54 equal steps out of one wallet,
// the pace under low power and with extra factories, and which items a house may start.
// Free functions and one small record; nothing here touches the World except through its
// arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/unit_type_def.h"

namespace qv7engine {

// Production category: the index of a house's queues and of the categories in commands.
enum class QueueCat : std::int32_t {
  Structure = 0,
  Defense = 1,
  Infantry = 2,
  Vehicle = 3,
  Naval = 4,
  Aircraft = 5,
};
inline constexpr int kQueueCount = 6;
inline constexpr int kProductionSteps = 54;
// Frames per step never exceed what the original byte-wide counter held.
inline constexpr int kMaxFramesPerStep = 255;

// What a production command did.
enum class EconResult : std::int32_t {
  Started = 0,
  Queued = 1,
  Resumed = 2,
  Held = 3,
  Cancelled = 4,
  Dequeued = 5,
  Placed = 6,
  Busy = 7,
  Refused = 8,
};

// One queue. `credits` mirrors the house's wallet and is kept equal in all six queues
// between operations.
struct ProductionState {
  double credits = 0;
  std::int32_t item = -1;
  std::int32_t step = 0;
  std::int32_t frames_per_step = 1;
  double accum = 0;
  std::int32_t total_frames = 1;
  double paid = 0;
  bool ready = false;
  std::int32_t price = 0;
  bool busy() const { return item >= 0; }
  friend bool operator==(const ProductionState&, const ProductionState&) = default;
};

// A house's six queues, indexed by QueueCat.
struct ProductionQueues {
  std::array<ProductionState, kQueueCount> q{};

  ProductionState& operator[](QueueCat c) { return q[static_cast<std::size_t>(c)]; }
  const ProductionState& operator[](QueueCat c) const { return q[static_cast<std::size_t>(c)]; }
  ProductionState& operator[](int c) { return q[static_cast<std::size_t>(c)]; }
  const ProductionState& operator[](int c) const { return q[static_cast<std::size_t>(c)]; }

  void start_unit(QueueCat cat, int unit, const std::vector<UnitTypeDef>& units,
                  double build_speed);
  // One running wallet passes through the queues in category order, so lower categories pay
  // first when money is short.
  void tick_all(double dt, double speed_mult, const std::array<double, kQueueCount>& factors,
                const std::vector<BuildingTypeDef>& types);
  void tick(double dt, double speed_mult, double f0, double f1, double f2, double f3,
            const std::vector<BuildingTypeDef>& types);
  friend bool operator==(const ProductionQueues&, const ProductionQueues&) = default;
};

struct PowerTotals {
  std::int32_t output = 0;
  std::int32_t drain = 0;
  friend bool operator==(const PowerTotals&, const PowerTotals&) = default;
};

// What a house's economy step reads of its structures: power, and per category the active
// structures of the category's factory list (the two structure categories count the
// construction yards of the first list), and whether an active construction yard stands.
struct BaseSummary {
  PowerTotals power;
  std::array<int, kQueueCount> factories{};
  bool yard = false;
};

// A prerequisite group: a name and the building type names any of which satisfies it.
using PrereqGroup = std::pair<std::string, std::vector<std::string>>;

// cost x speed x 0.9 truncated; 0 out of range.
std::int64_t build_frames(int cost, double speed);

PowerTotals power_totals(const std::vector<Building>& buildings,
                         const std::vector<BuildingTypeDef>& types, int house);
// One structure's share of its owner's totals; the caller has checked owner and type.
void add_power(PowerTotals& totals, const Building& b, const BuildingTypeDef& type);
double build_speed_multiplier(const PowerTotals& totals, double low_power_mod);

bool prerequisites_met(const std::vector<std::string>& names,
                       const std::vector<Building>& buildings,
                       const std::vector<BuildingTypeDef>& types, int house,
                       const std::vector<PrereqGroup>& groups);
// The structure types one house owns, gathered once from its structures as they stand, for
// checking many prerequisite lists against them: each check then reads the few owned types
// instead of walking every structure again. Answers as prerequisites_met while the structures
// and types it was made from stay as they are.
class OwnedTypes {
 public:
  OwnedTypes(const std::vector<Building>& buildings, const std::vector<BuildingTypeDef>& types,
             int house);
  bool prerequisites_met(const std::vector<std::string>& names,
                         const std::vector<PrereqGroup>& groups) const;

 private:
  const std::vector<BuildingTypeDef>* types_;
  std::vector<int> owned_;
};

bool can_start(const ProductionState& q, int type, const std::vector<BuildingTypeDef>& types,
               const std::vector<Building>& buildings, int house,
               const std::vector<PrereqGroup>& groups, bool has_conyard);
bool can_start_unit(const ProductionState& q, int unit, const std::vector<UnitTypeDef>& units,
                    const std::vector<Building>& buildings,
                    const std::vector<BuildingTypeDef>& types, int house,
                    const std::vector<PrereqGroup>& groups, bool has_factory);

// Structure form: the type's price (its cost when the price is below 1) at time factor 1.
void start(ProductionState& q, int type, const std::vector<BuildingTypeDef>& types,
           double build_speed);
// General form: sets `item` to 0; the caller stores the real item.
void start(ProductionState& q, int cost, int price, double build_speed, double time_mult);
// Sets the build time of `frames` frames (out of range: 1 and 1).
void set_build_time(ProductionState& q, std::int64_t frames, bool in_range);

void tick(ProductionState& q, double dt, double factor, const std::vector<BuildingTypeDef>& types);
// Refunds all that was paid and idles the queue; the new credits.
double cancel(ProductionState& q);
// Idles the queue without a refund: the item was placed or launched.
void placed(ProductionState& q);
void idle(ProductionState& q);

}  // namespace qv7engine
