/*
 * Turns a code address into a readable function name. The dynamic loader finds the module and its
 * load address, the address is reduced to the module's link-time range, and the functions read
 * from that module's ELF file are searched. If that finds nothing, the loader's dynamic symbol is
 * used, then the module's file name with an offset. Each module's file is read at the first lookup
 * that needs it and the sorted result is kept for the namer's lifetime.
 */
#include "app/elf_symbols.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv7engine {

// A function symbol of a module. Not file-local: the module record below holds them.
struct ElfFuncSym {
  std::uint64_t lo, hi;  // [lo, hi) in the module's link-time addresses
  std::string name;
};

namespace {

// Symbol tables larger than this are not loaded; the report then falls back to dladdr.
constexpr std::uint64_t kMaxSymtabBytes = 256ull << 20;

// pread may return fewer bytes than asked, so it is repeated until n bytes have arrived. End of
// file and errors both give false, with dst possibly partly filled.
bool read_at(int fd, void* dst, std::size_t n, std::uint64_t off) {
  auto* p = static_cast<char*>(dst);
  while (n > 0) {
    ssize_t got = ::pread(fd, p, n, static_cast<off_t>(off));
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
    off += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Reads the FUNC entries of the first SHT_SYMTAB of a 64-bit ELF file; empty on any problem.
std::vector<ElfFuncSym> load_elf_functions(const std::string& path) {
  std::vector<ElfFuncSym> out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  Elf64_Ehdr eh;
  off_t file_size = ::lseek(fd, 0, SEEK_END);
  // Comparing len with the room left avoids the overflow that off + len could have. In a file of
  // 1000 bytes, offset 900 with length 200 fails, as 200 > 100.
  auto fits = [&](std::uint64_t off, std::uint64_t len) {
    return file_size > 0 && off <= static_cast<std::uint64_t>(file_size) &&
           len <= static_cast<std::uint64_t>(file_size) - off;
  };
  // The order matters: the header's fields mean something only once the read and the magic check
  // have succeeded.
  bool ok = read_at(fd, &eh, sizeof eh, 0) && std::memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0 &&
            eh.e_ident[EI_CLASS] == ELFCLASS64 && eh.e_shentsize == sizeof(Elf64_Shdr) &&
            eh.e_shnum > 0 && fits(eh.e_shoff, std::uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr));
  std::vector<Elf64_Shdr> sh;
  if (ok) {
    sh.resize(eh.e_shnum);
    ok = read_at(fd, sh.data(), sh.size() * sizeof(Elf64_Shdr), eh.e_shoff);
  }
  for (std::size_t i = 0; ok && i < sh.size(); ++i) {
    const Elf64_Shdr& s = sh[i];
    // A symbol table's sh_link is the index of the section holding its names, so it must be in
    // range before it is used below.
    if (s.sh_type != SHT_SYMTAB || s.sh_link >= sh.size()) continue;
    const Elf64_Shdr& str = sh[s.sh_link];
    if (s.sh_size > kMaxSymtabBytes || str.sh_size > kMaxSymtabBytes ||
        !fits(s.sh_offset, s.sh_size) || !fits(str.sh_offset, str.sh_size)) {
      break;
    }
    std::vector<Elf64_Sym> syms(s.sh_size / sizeof(Elf64_Sym));
    // The extra zero byte ends the last name even when the table in the file does not.
    std::vector<char> names(str.sh_size + 1, '\0');
    if (!read_at(fd, syms.data(), syms.size() * sizeof(Elf64_Sym), s.sh_offset) ||
        !read_at(fd, names.data(), str.sh_size, str.sh_offset)) {
      break;
    }
    for (const Elf64_Sym& y : syms) {
      // Undefined functions have value 0, and a symbol of size 0 covers no address.
      if (ELF64_ST_TYPE(y.st_info) != STT_FUNC || y.st_size == 0 || y.st_value == 0) continue;
      if (y.st_name >= str.sh_size) continue;
      out.push_back({y.st_value, y.st_value + y.st_size, demangle_symbol(&names[y.st_name])});
    }
    break;
  }
  ::close(fd);
  // Module::find does a binary search on lo and depends on this order.
  std::sort(out.begin(), out.end(), [](const ElfFuncSym& a, const ElfFuncSym& b) { return a.lo < b.lo; });
  return out;
}

}  // namespace

struct SymbolNamer::Module {
  std::vector<ElfFuncSym> funcs;

  // Starts at the last function beginning at or before addr and walks back to one that still
  // covers it. With [0x100, 0x400) and [0x200, 0x210), address 0x300 misses the second and is
  // found in the first.
  const ElfFuncSym* find(std::uint64_t addr) const {
    auto it = std::upper_bound(funcs.begin(), funcs.end(), addr,
                               [](std::uint64_t a, const ElfFuncSym& f) { return a < f.lo; });
    while (it != funcs.begin()) {
      --it;
      if (addr < it->hi) return &*it;
      // Symbols may nest or overlap (aliases); a few steps back is enough in practice.
      if (addr - it->lo > (1u << 24)) break;
    }
    return nullptr;
  }
};

// Constructor and destructor are defined here because destroying the map's unique_ptrs needs the
// complete Module.
SymbolNamer::SymbolNamer() = default;
SymbolNamer::~SymbolNamer() = default;

// A file that could not be read leaves an empty function list, which is cached too, so it is not
// opened again for each address.
SymbolNamer::Module& SymbolNamer::module(const std::string& path) {
  auto& slot = modules_[path];
  if (!slot) {
    slot = std::make_unique<Module>();
    slot->funcs = load_elf_functions(path);
  }
  return *slot;
}

std::string SymbolNamer::name(std::uintptr_t pc) {
  Dl_info info{};
  link_map* map = nullptr;
  if (::dladdr1(reinterpret_cast<void*>(pc), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return "?";
  }
  // The main program's link map has an empty name.
  std::string path = (map->l_name && map->l_name[0]) ? map->l_name : "/proc/self/exe";
  // l_addr is the difference between run-time and link-time addresses: with l_addr 0x7f0000000000,
  // pc 0x7f0000001139 becomes 0x1139, comparable with the symbol values.
  std::uint64_t rel = static_cast<std::uint64_t>(pc) - static_cast<std::uint64_t>(map->l_addr);
  if (const ElfFuncSym* f = module(path).find(rel)) return f->name;
  if (info.dli_sname) return demangle_symbol(info.dli_sname);
  const char* base = std::strrchr(path.c_str(), '/');
  char off[32];
  std::snprintf(off, sizeof off, "+0x%llx",
                static_cast<unsigned long long>(pc - reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
  return std::string(base ? base + 1 : path.c_str()) + off;
}

// __cxa_demangle returns a malloc'ed buffer, so the text is copied into a string before free.
std::string demangle_symbol(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !d) return name;
  std::string s(d);
  std::free(d);
  return s;
}

}  // namespace qv7engine
