/*
 * Samples where one thread is executing and writes a count per function. Starting clears the ring,
 * installs a SIGPROF handler and launches a thread that signals the profiled thread at a fixed
 * rate; the handler, running on the profiled thread, stores the interrupted address in the ring.
 * Stopping joins the sampler before it touches the signal action, then names and counts the stored
 * addresses. The handler reaches the ring only through g_prof_ring, so that pointer is set before
 * the handler goes in and cleared after it comes out.
 */
#include "app/os_profiler.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/elf_symbols.h"

namespace qv7engine {

namespace {

// The handler turns its running count into a slot with a mask, which equals a modulo only for a
// power of two: 262145 & 262143 gives slot 1.
static_assert((kProfilerRing & (kProfilerRing - 1)) == 0, "ring size must be a power of two");
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(std::atomic<std::atomic<std::uintptr_t>*>::is_always_lock_free);

// Written by the signal handler: only lock-free atomics, no allocation, no locks.
std::atomic<std::atomic<std::uintptr_t>*> g_prof_ring{nullptr};
std::atomic<std::uint64_t> g_prof_taken{0};

struct ProfilerState {
  // Allocated on the first start and kept afterwards, so later runs reuse it and write_report can
  // still read it once g_prof_ring is null.
  std::unique_ptr<std::atomic<std::uintptr_t>[]> ring;
  std::thread sampler;
  std::atomic<bool> running{false};
  struct sigaction previous {};
  std::string path;
  int hz = kProfilerHz;
};
ProfilerState g_prof;

std::uintptr_t pc_of(void* uc_void) {
  auto* uc = static_cast<ucontext_t*>(uc_void);
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  // The report counts address 0 under "?".
  return 0;
#endif
}

void on_sigprof(int, siginfo_t*, void* uc) {
  std::atomic<std::uintptr_t>* ring = g_prof_ring.load(std::memory_order_relaxed);
  if (!ring) return;
  std::uint64_t slot = g_prof_taken.fetch_add(1, std::memory_order_relaxed);
  ring[slot & (kProfilerRing - 1)].store(pc_of(uc), std::memory_order_relaxed);
}

void sample_loop(pthread_t target, int hz) {
  // At 1000 Hz this is 1000000 ns; the max keeps a rate of zero from dividing by zero.
  const long period_ns = 1000000000L / std::max(1, hz);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  while (g_prof.running.load(std::memory_order_acquire)) {
    // The deadline advances from the previous deadline, not from the current time, so wake-up
    // delays do not add up to a lower rate.
    next.tv_nsec += period_ns;
    while (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
    }
    // A stop may have come during the sleep; checking again avoids sending one more signal.
    if (!g_prof.running.load(std::memory_order_acquire)) break;
    pthread_kill(target, SIGPROF);
  }
}

bool write_report(const std::string& path, std::uint64_t taken) {
  // Of 300000 samples the ring holds the last 262144; with fewer than that, only the first `taken`
  // slots were written, so the loop must stop there.
  std::uint64_t kept = std::min<std::uint64_t>(taken, kProfilerRing);
  std::unordered_map<std::uintptr_t, std::uint64_t> by_pc;
  for (std::uint64_t i = 0; i < kept; ++i) {
    ++by_pc[g_prof.ring[i].load(std::memory_order_relaxed)];
  }
  SymbolNamer namer;
  std::unordered_map<std::string, std::uint64_t> by_name;
  // Grouping by address first means each distinct address is named once; addresses within the same
  // function are added up here.
  for (const auto& [pc, n] : by_pc) by_name[pc ? namer.name(pc) : "?"] += n;
  std::vector<std::pair<std::string, std::uint64_t>> rows(by_name.begin(), by_name.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // Equal counts fall back to the name, since the hash map's order is arbitrary.
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });

  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    SDL_Log("[profile] cannot write %s", path.c_str());
    return false;
  }
  std::fprintf(f, "# qv7engine profile: %llu samples at %d Hz (%llu kept)\n",
               static_cast<unsigned long long>(taken), g_prof.hz,
               static_cast<unsigned long long>(kept));
  std::fprintf(f, "# samples  share  function\n");
  for (const auto& [name, n] : rows) {
    std::fprintf(f, "%9llu %5.1f%%  %s\n", static_cast<unsigned long long>(n),
                 kept ? 100.0 * static_cast<double>(n) / static_cast<double>(kept) : 0.0,
                 name.c_str());
  }
  bool ok = std::fclose(f) == 0;
  SDL_Log("[profile] %llu samples written to %s", static_cast<unsigned long long>(taken),
          path.c_str());
  return ok;
}

void stop_at_exit() { os_profiler_stop(); }

}  // namespace

bool os_profiler_start() {
  const char* path = std::getenv("QV7_PROFILE");
  if (!path || !*path) return false;
  if (!os_profiler_start_to(path)) return false;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(stop_at_exit);
  }
  return true;
}

bool os_profiler_start_to(const std::string& path, int hz) {
  if (g_prof.running.load()) return false;
  if (!g_prof.ring) g_prof.ring.reset(new std::atomic<std::uintptr_t>[kProfilerRing]);
  for (std::size_t i = 0; i < kProfilerRing; ++i) g_prof.ring[i].store(0, std::memory_order_relaxed);
  g_prof_taken.store(0);
  g_prof_ring = g_prof.ring.get();
  g_prof.path = path;
  g_prof.hz = std::max(1, hz);

  struct sigaction sa {};
  sa.sa_sigaction = on_sigprof;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  if (sigaction(SIGPROF, &sa, &g_prof.previous) != 0) return false;

  // Set before the thread exists, because sample_loop leaves at once when it reads false.
  g_prof.running.store(true, std::memory_order_release);
  try {
    // pthread_self() is evaluated here, on the caller, which makes the calling thread the one that
    // gets sampled.
    g_prof.sampler = std::thread(sample_loop, pthread_self(), g_prof.hz);
  } catch (const std::exception&) {
    g_prof.running.store(false);
    sigaction(SIGPROF, &g_prof.previous, nullptr);
    return false;
  }
  SDL_Log("[profile] sampling at %d Hz into %s", g_prof.hz, path.c_str());
  return true;
}

bool os_profiler_stop() {
  // The exchange lets one caller through, so the exit hook does nothing after an explicit stop.
  if (!g_prof.running.exchange(false)) return false;
  g_prof.sampler.join();
  // Ignoring the signal drops one that may still be pending before the old action returns.
  struct sigaction ign {};
  // The default action of SIGPROF ends the process, so a late signal must not meet it.
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPROF, &ign, nullptr);
  sigaction(SIGPROF, &g_prof.previous, nullptr);
  g_prof_ring = nullptr;
  return write_report(g_prof.path, g_prof_taken.load());
}

std::uint64_t os_profiler_sample_count() { return g_prof_taken.load(std::memory_order_relaxed); }

}  // namespace qv7engine
