// The start agreement on the checksum and timing values of a command-line network match.
#include "game/scene/net_match_values.h"

#include <thread>

#include "net/byte_order.h"

namespace qv7engine {

namespace {

// id, full hash, hash interval, max-ahead, frame send rate: four little-endian words and a byte.
constexpr std::size_t kNetMatchValuesSize = 17;
// While a player is not heard yet, our values go to it again this often.
constexpr auto kNetMatchValuesResend = std::chrono::seconds(2);

std::string net_match_values_text(std::int32_t ours, std::int32_t theirs, const char* name, int house) {
  return std::string(name) + " is " + std::to_string(ours) + " here and " + std::to_string(theirs) +
         " at house " + std::to_string(house);
}

}  // namespace

std::vector<std::uint8_t> encode_net_match_values(const NetMatchValues& v) {
  std::vector<std::uint8_t> b(kNetMatchValuesSize);
  qv7::net::store_u32le(b.data(), static_cast<std::uint32_t>(kNetMatchValuesId));
  b[4] = v.full_hash ? 1 : 0;
  qv7::net::store_u32le(b.data() + 5, static_cast<std::uint32_t>(v.hash_every));
  qv7::net::store_u32le(b.data() + 9, static_cast<std::uint32_t>(v.max_ahead));
  qv7::net::store_u32le(b.data() + 13, static_cast<std::uint32_t>(v.frame_send_rate));
  return b;
}

bool decode_net_match_values(const std::vector<std::uint8_t>& bytes, NetMatchValues& out) {
  if (bytes.size() != kNetMatchValuesSize) return false;
  if (static_cast<std::int32_t>(qv7::net::load_u32le(bytes.data())) != kNetMatchValuesId || bytes[4] > 1) return false;
  NetMatchValues v;
  v.full_hash = bytes[4] == 1;
  v.hash_every = static_cast<std::int32_t>(qv7::net::load_u32le(bytes.data() + 5));
  v.max_ahead = static_cast<std::int32_t>(qv7::net::load_u32le(bytes.data() + 9));
  v.frame_send_rate = static_cast<std::int32_t>(qv7::net::load_u32le(bytes.data() + 13));
  // The same ranges the command line allows; anything else is not a player of ours.
  if (v.hash_every < 1 || v.hash_every > 1000 || v.max_ahead < 1 || v.max_ahead > 200 || v.frame_send_rate < 1 ||
      v.frame_send_rate > 30)
    return false;
  out = v;
  return true;
}

std::string net_match_values_fault(const NetMatchValues& ours, const NetMatchValues& theirs, int house) {
  if (ours.full_hash != theirs.full_hash)
    return net_match_values_text(ours.full_hash ? 1 : 0, theirs.full_hash ? 1 : 0, "FullHash", house);
  if (ours.hash_every != theirs.hash_every)
    return net_match_values_text(ours.hash_every, theirs.hash_every, "HashEvery", house);
  if (ours.max_ahead != theirs.max_ahead)
    return net_match_values_text(ours.max_ahead, theirs.max_ahead, "MaxAhead", house);
  if (ours.frame_send_rate != theirs.frame_send_rate)
    return net_match_values_text(ours.frame_send_rate, theirs.frame_send_rate, "FrameSendRate", house);
  return "";
}

std::string agree_net_match_values(qv7::net::NetManager& manager, const std::vector<qv7::net::NetPeer>& peers,
                                   const NetMatchValues& ours, std::chrono::milliseconds limit) {
  const std::vector<std::uint8_t> message = encode_net_match_values(ours);
  auto send = [&](const qv7::net::NetPeer& p) { manager.send_global(message.data(), message.size(), true, &p.addr); };
  std::vector<bool> heard(peers.size(), false);
  std::size_t missing = peers.size();
  const auto start = std::chrono::steady_clock::now();
  auto last_send = start - kNetMatchValuesResend;
  while (missing > 0) {
    // A player that starts later than the channel's time for one message still hears ours.
    if (std::chrono::steady_clock::now() - last_send >= kNetMatchValuesResend) {
      for (std::size_t i = 0; i < peers.size(); ++i)
        if (!heard[i]) send(peers[i]);
      last_send = std::chrono::steady_clock::now();
    }
    manager.service();
    qv7::net::ReceivedPacket packet;
    while (manager.get_global(packet)) {
      NetMatchValues theirs;
      if (!decode_net_match_values(packet.payload, theirs)) continue;
      for (std::size_t i = 0; i < peers.size(); ++i) {
        // Only a player of the match speaks for itself, and only from its own address.
        if (heard[i] || !(peers[i].addr == packet.from)) continue;
        // It is up now, and our copies sent before it was may all have been lost: it hears
        // ours again, also when they differ, so that it can say so too.
        send(peers[i]);
        manager.service();
        const std::string fault = net_match_values_fault(ours, theirs, peers[i].player);
        if (!fault.empty()) return "the players' match values differ: " + fault;
        heard[i] = true;
        --missing;
      }
    }
    if (missing == 0) break;
    if (std::chrono::steady_clock::now() - start > limit) return "not every player answered before the match";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  manager.service();
  return "";
}

}  // namespace qv7engine
