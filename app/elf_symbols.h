#pragma once
// Names code addresses for the profiler's report. The dynamic symbol table that dladdr reads
// lacks the functions of an executable not linked with -rdynamic, so the module's own static
// symbol table is consulted first.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv7engine {

class SymbolNamer {
 public:
  SymbolNamer();
  ~SymbolNamer();
  SymbolNamer(const SymbolNamer&) = delete;
  SymbolNamer& operator=(const SymbolNamer&) = delete;

  // Demangled name of the function holding `pc`; "module+0xoffset" when none is known, "?" when
  // the address lies in no loaded module.
  std::string name(std::uintptr_t pc);

 private:
  struct Module;
  Module& module(const std::string& path);
  std::map<std::string, std::unique_ptr<Module>> modules_;
};

// Demangles a C++ symbol name; returns it unchanged when it is not a mangled name.
std::string demangle_symbol(const char* name);

}  // namespace qv7engine
