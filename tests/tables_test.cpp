// What every slot holds, by the symbol table of the built file.
#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/harness/build_test.h"

namespace half_rgba::test {
namespace {

/// The local functions of a shared library, by their distance from its start.
std::multimap<uintptr_t, std::string> localFunctions(const std::string& path) {
  // Walks the section headers of the ELF file to its symbol table. The names are copied into
  // strings, so the result outlives the bytes read here. A multimap keeps every name found at one
  // offset, which lets the caller notice an ambiguous one.
  std::ostringstream contents;
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  const std::string file = contents.str();
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
  const std::span sections(reinterpret_cast<const Elf64_Shdr*>(&file[header->e_shoff]),
                           header->e_shnum);
  std::multimap<uintptr_t, std::string> functions;
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_SYMTAB) continue;
    // For a symbol table, sh_link is the index of the section with its strings, and st_name counts
    // bytes from the start of that section.
    const char* const names = &file[sections[section.sh_link].sh_offset];
    for (const Elf64_Sym& symbol :
         std::span(reinterpret_cast<const Elf64_Sym*>(&file[section.sh_offset]),
                   section.sh_size / sizeof(Elf64_Sym))) {
      if (symbol.st_info == ELF64_ST_INFO(STB_LOCAL, STT_FUNC)) {
        functions.emplace(symbol.st_value, names + symbol.st_name);
      }
    }
  }
  return functions;
}

// The order is that of the slots: a read takes 256 and a write one, so moving a name shifts the
// slots expected after it. These make 4 * 256 + 3 = 1027.
constexpr std::array kInterleavedRegions = {"read4_2d_ff",      "read4_3d_ff",       "write4_2d_fi",
                                            "read_array_2d_ff", "write_array_2d_fi", "read8_2d_ff",
                                            "write8_2d_fi"};

// Here 24 reads and 11 single entries make 24 * 256 + 11 = 6155 slots.
constexpr std::array kTransposedRegions = {
    "read_1d_ff",     "read_2d_fi",    "read_2d_ff",     "read4_2d_ff",      "read_3d_fi",
    "read_3d_ff",     "read4_3d_ff",   "read_1d_arr_ff", "read_2d_arr_fi",   "read_2d_arr_ff",
    "write_2d_fi",    "write4_2d_fi",  "write_3d_fi",    "read_array_2d_ff", "write_array_2d_fi",
    "read_2d_ii",     "read_2d_if",    "read_3d_ii",     "read_3d_if",       "read_2d_arr_ii",
    "read_2d_arr_if", "write_2d_ii",   "write_3d_ii",    "read_2d_ui",       "read_2d_uf",
    "read_3d_ui",     "read_3d_uf",    "read_2d_arr_ui", "read_2d_arr_uf",   "write_2d_ui",
    "write_3d_ui",    "convert_pixel", "read8_2d_ff",    "write8_2d_fi",     "write8_array_2d_fi"};

constexpr std::array kAddressNames = {"clamp_none", "clamp", "clamp_edge", "clamp_repeat",
                                      "clamp_mirrored_repeat"};

/// Why the block named `stem` may not take the sampler, or nothing.
std::string objection(const std::string& stem, int index) {
  // The index packs the sampler: address mode in bits 0 to 2, normalized coordinates in bit 3,
  // filter in bits 4 and 5, mip mode in bits 6 and 7. The first objection wins, so 69 is refused
  // for its linear mip mode and not for address mode 5.
  if (index >= 192) return "unknown_mip_mode";
  if (index >= 128) return "anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0";
  if (index >= 64) return "linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0";
  if (index >= 48) return "unknown_filter_mode";
  if (index >= 32) return "anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0";
  // Address modes 5 to 7 must leave here, since kAddressNames.at() would throw for them.
  if (index % 8 > 4) return "unknown_address_mode";
  const std::string address = kAddressNames.at(index % 8);
  const bool repeats = index % 8 > 2, normalized = (index & 8) != 0, linear = index >= 16;
  if (stem.ends_with('i')) {
    // The address mode is judged before the coordinates: index 11, repeat with normalized
    // coordinates, is refused for the repeat.
    if (repeats) return "integer_coords_may_not_use_" + address;
    if (normalized) return "integer_coords_may_not_use_normalized_coords";
    return linear ? "integer_coords_must_use_nearest_filter_mode" : "";
  }
  // Only float colors read at float coordinates may be filtered linearly, so index 16 is a trap
  // for read_2d_if but an entry for read_2d_ff.
  if (linear && !stem.ends_with("ff"))
    return "read_imagei_and_read_imageu_must_use_nearest_filter_mode";
  return repeats && !normalized ? address + "_must_use_normalized_coords" : "";
}

std::string nameInBlock(std::string stem, int index, const std::string& suffix) {
  const std::string reason = objection(stem, index);
  // Trap names carry neither stem nor suffix, so different regions and builds expect the same name
  // for the same reason.
  if (!reason.empty()) return "__illegal_sampler_mode__" + reason;
  // One-dimensional reads share the 2d entries except with linear filtering and plain clamp, which
  // is 17 unnormalized and 25 normalized. Character 5 is the digit, so read_1d_ff at index 0
  // becomes read_2d_ff.
  if (stem.starts_with("read_1d") && index != 17 && index != 25) stem[5] = '2';
  if (stem.ends_with('f')) {
    stem += (index & 8) != 0 ? "_normalized" : "_unnormalized";
    stem += index >= 16 ? "_linear" : "_nearest";
  }
  return "__" + stem + "_" + kAddressNames.at(index % 8) + suffix;
}

std::vector<std::string> expectedNames(std::span<const char* const> regions,
                                       const std::string& suffix) {
  std::vector<std::string> names;
  for (const std::string stem : regions) {
    if (stem.starts_with("read")) {
      for (int index = 0; index < 256; ++index) names.push_back(nameInBlock(stem, index, suffix));
    } else {
      // Only writes carry an address mode in their name; convert_pixel gets just the prefix and
      // the suffix.
      names.push_back(
          ("__" + stem).append(stem.starts_with("write") ? "_clamp_none" : "").append(suffix));
    }
  }
  return names;
}

// No entry is called here, so this holds for all four builds on any processor.
TEST(Tables, EverySlotHoldsTheEntryOrTrapOfItsName) {
  const std::string path = host::defaultLibraryPath();
  const std::unique_ptr<void, int (*)(void*)> library(dlopen(path.c_str(), RTLD_NOW), dlclose);
  ASSERT_NE(library, nullptr);
  const auto functions = localFunctions(path);
  size_t slotCount = 0;
  // A failed assertion leaves only this lambda, so the remaining tables are still checked and
  // slotCount ends short.
  const auto checkTable = [&](const std::string& name, const std::vector<std::string>& expected) {
    const auto* const table = static_cast<const uintptr_t*>(dlsym(library.get(), name.c_str()));
    Dl_info loaded{};
    ASSERT_NE(dladdr(table, &loaded), 0) << name;
    for (size_t slot = 0; slot < expected.size(); ++slot, ++slotCount) {
      // The loader has put run-time addresses in the slots; taking off the load base gives the
      // offsets that the symbol table uses.
      const uintptr_t offset = table[slot] - reinterpret_cast<uintptr_t>(loaded.dli_fbase);
      // Exactly one local function must start here, or the comparison of names below would depend
      // on which one find() returns.
      ASSERT_EQ(functions.count(offset), 1U) << name << '[' << slot << ']';
      ASSERT_EQ(functions.find(offset)->second, expected[slot]) << name << '[' << slot << ']';
    }
  };
  for (const host::BuildVariant variant : host::kAllBuilds) {
    const std::string build = host::nameOf(variant);
    checkTable("__FunctionTable_" + build,
               expectedNames(kInterleavedRegions, "_half_rgba_" + build));
    checkTable("__FunctionTableTransposed_" + build,
               expectedNames(kTransposedRegions, "_transposed_half_rgba_" + build));
    // The interleaved regions have no read_2d_ff, so no slot leads to this function and it is
    // looked up by name alone.
    const std::string inNoTable = "__read_2d_ff_unnormalized_linear_clamp_edge_half_rgba_" + build;
    EXPECT_TRUE(
        std::ranges::any_of(functions, [&](const auto& f) { return f.second == inNoTable; }));
  }
  // Four builds of 1027 + 6155 slots each; a smaller count means that a table was left early.
  EXPECT_EQ(slotCount, 28728U);
}

using TrapsDeathTest = BuildTest;
// GoogleTest runs suites whose names end in DeathTest ahead of the others.
FOR_EVERY_BUILD(TrapsDeathTest);

TEST_P(TrapsDeathTest, EveryTrapEndsTheProcessWithSigill) {
  const Entry* const table = runtime().table(Layout::transposed);
  std::set<Entry> traps;
  // Nine different objections for float coordinates with integer colors: three mip modes, two
  // filters, an unknown address mode, two repeats without normalized coordinates, and linear
  // filtering.
  for (const int index : {64, 128, 192, 32, 48, 5, 3, 4, 16}) {
    traps.insert(table[transposed::read_2d_if.firstSlot + index]);
  }
  // Integer coordinates add four more reasons: the two repeats, normalized coordinates and linear
  // filtering. With the nine above, that covers each reason objection() can give.
  for (const int index : {3, 4, 8, 16})
    traps.insert(table[transposed::read_2d_ii.firstSlot + index]);
  EXPECT_EQ(traps.size(), 13U);
  // Slot 19 is read4_2d_ff with linear filtering and an unnormalized repeat. Its trap has the same
  // name as that of index 3 above, so it joins after the count, which does not have to say whether
  // the address is new.
  traps.insert(runtime().table(Layout::interleaved)[19]);
  // Each trap is called in a child process, so its signal does not end the test run.
  for (const Entry trap : traps) EXPECT_EXIT(trap(), testing::KilledBySignal(SIGILL), "");
}

}  // namespace
}  // namespace half_rgba::test
