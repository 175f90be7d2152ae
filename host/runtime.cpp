/*
 * Checks what the processor and system support, loads the library and looks up the two tables of
 * one build. A Runtime passes through canRun() before the library is opened, then finds its tables
 * by symbol names that end in nameOf() of the build. Descriptors are made separately and point
 * into two constant blocks shared by all images. Failures surface as exceptions, so a constructed
 * Runtime has both tables.
 */
#include "host/runtime.h"

#include <cpuid.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace half_rgba::host {
namespace {

// Static storage matters: descriptors keep pointers into these blocks, which must stay valid as
// long as any image is used.
constexpr HalfToFloatConstants kHalfToFloatConstants;
constexpr FloatToHalfConstants kFloatToHalfConstants;

// Every requested bit of CPUID leaf 1's ECX must be set; a processor without that leaf counts as
// having none.
bool processorHas(unsigned features) {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & features) == features;
}

// AVX needs the system to preserve the wide registers across context switches, which the
// processor's feature bits alone do not tell.
bool systemSavesYmmRegisters() {
  // Without OSXSAVE, xgetbv raises an invalid-opcode fault, so this test must come first.
  if (!processorHas(bit_OSXSAVE)) return false;
  constexpr unsigned kXmmAndYmmState = 0b110;
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & kXmmAndYmmState) == kXmmAndYmmState;
}

void* openLibrary(BuildVariant build, const std::string& path) {
  if (!canRun(build)) {
    throw std::runtime_error("this processor or system cannot run the " + nameOf(build) + " build");
  }
  // RTLD_NOW resolves symbols here, so an unresolved one fails at loading and not at a later call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw std::runtime_error(std::string("cannot load the library: ") + dlerror());
  }
  return library;
}

const Entry* findTable(void* library, const std::string& path, const std::string& name) {
  const void* table = dlsym(library, name.c_str());
  if (table == nullptr) throw std::runtime_error(path + " has no table " + name);
  return static_cast<const Entry*>(table);
}

}  // namespace

std::string nameOf(BuildVariant build) {
  // Indexed by the enumerator's value, so the order must match BuildVariant. The names are also
  // the endings of the table symbols.
  constexpr std::array kNames = {"SSE3", "SSE41", "AVX10", "F16C"};
  return kNames.at(static_cast<size_t>(build));
}

BuildVariant buildNamed(std::string_view name) {
  for (const BuildVariant build : kAllBuilds) {
    if (nameOf(build) == name) return build;
  }
  throw std::runtime_error("there is no build named " + std::string(name) +
                           "; the builds are SSE3, SSE41, AVX10 and F16C");
}

bool canRun(BuildVariant build) {
  switch (build) {
    // The SSE3 build is SSE2 with SSSE3's byte shuffles: a processor with those has SSE3 as well.
    case BuildVariant::SSE3: return processorHas(bit_SSSE3);
    case BuildVariant::SSE41: return processorHas(bit_SSSE3 | bit_SSE4_1);
    case BuildVariant::AVX10: return processorHas(bit_AVX) && systemSavesYmmRegisters();
    // F16C instructions use the AVX encoding and YMM registers, hence the same system check.
    case BuildVariant::F16C: return processorHas(bit_AVX | bit_F16C) && systemSavesYmmRegisters();
  }
  return false;
}

BuildVariant bestBuild() {
  // kAllBuilds runs from plainest to best, so walking it backwards finds the best first.
  for (auto build = kAllBuilds.rbegin(); build != kAllBuilds.rend(); ++build) {
    if (canRun(*build)) return *build;
  }
  throw std::runtime_error("this processor can run none of the builds: it lacks SSSE3");
}

std::string defaultLibraryPath() {
  if (const char* path = std::getenv("HALF_RGBA_LIBRARY")) return path;
  // Resolving the link gives the program's real path, so the result does not depend on the working
  // directory.
  return std::filesystem::read_symlink("/proc/self/exe").replace_filename("libhalf_rgba.so");
}

ImageDescriptor describeImage(void* texels, Extent extent, uint64_t rowPitch, uint64_t slicePitch) {
  for (const int32_t length : extent) {
    if (length < 1 || length > kMaxExtent) {
      throw std::runtime_error("an extent must lie between 1 and 2^24, unlike " +
                               std::to_string(length));
    }
  }
  // The row pitch must be settled before the slice pitch that builds on it: a 5 x 3 image gets 40
  // and then 120 bytes.
  if (rowPitch == 0) rowPitch = extent[0] * sizeof(HalfTexel);
  if (slicePitch == 0) slicePitch = extent[1] * rowPitch;
  // The fourth lane is 1, giving it a maxIndex of 0 and a size of 1.
  const Int4 lengths = {extent[0], extent[1], extent[2], 1};
  return {.maxIndex = lengths - 1,
          .size = __builtin_convertvector(lengths, Float4),
          .rowPitch = rowPitch,
          .slicePitch = slicePitch,
          .texels = static_cast<HalfTexel*>(texels),
          .halfToFloatConstants = kHalfToFloatConstants.anchor(),
          .floatToHalfConstants = kFloatToHalfConstants.anchor()};
}

// Members are initialised in declaration order, so library_ must stay declared before the tables
// that are looked up in it. If a table is missing, the already built library_ closes the library
// again.
Runtime::Runtime(BuildVariant build, const std::string& libraryPath)
    : build_(build),
      library_(openLibrary(build, libraryPath), dlclose),
      interleaved_(findTable(library_.get(), libraryPath, "__FunctionTable_" + nameOf(build))),
      transposed_(
          findTable(library_.get(), libraryPath, "__FunctionTableTransposed_" + nameOf(build))) {}

}  // namespace half_rgba::host
