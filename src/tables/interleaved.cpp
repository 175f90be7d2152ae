// __FunctionTable_<build>: the accesses to several pixels whose colours lie pixel after pixel.
#include "sample/four_wide/read_2d.h"
#include "sample/four_wide/read_3d.h"
#include "sample/single/read_pixel.h"
#include "sample/span/read_span.h"
#include "tables/entry_names.h"
#include "write/run_write.h"
#include "write/write.h"

#define LAYOUT_SUFFIX ""

namespace half_rgba {
namespace {

constexpr Layout kLayout = Layout::interleaved;
constexpr Sampler kLinearBorder = {Coords::unnormalized, FilterMode::linear, AddressMode::clamp};

constexpr auto kReadFour2d = FLOAT_COORD_ENTRIES("read4_2d_ff", readFour2d, kLayout);

/// This table has no one-pixel reads, but its linear spans want one for a colour that they repeat.
/// Under clamp to edge that read is an entry of its own name, in no table; under clamp to border
/// it is inlined into the span and needs no name.
constexpr auto kRead2d = blockEntries(
    FLOAT_COORD_ENTRY(unnormalized, linear, clamp_edge, "read_2d_ff", readColor, k2d, Float4),
    samplerEntry(kLinearBorder, &readColor<kLinearBorder, k2d, Float4>));

constexpr SpanCallees spanCallees(Sampler sampler) {
  return {kReadFour2d[sampler], kRead2d[sampler]};
}

constexpr Table<interleaved::kSlotCount> makeTable() {
  using namespace interleaved;
  Table<kSlotCount> table;
  table.put(read4_2d_ff, kReadFour2d);
  table.put(read4_3d_ff, FLOAT_COORD_ENTRIES("read4_3d_ff", readFour3d, kLayout));
  table.put(read8_2d_ff, FLOAT_COORD_ENTRIES("read8_2d_ff", readEight2d, kLayout));
  table.put(read_array_2d_ff,
            FLOAT_COORD_ENTRIES("read_array_2d_ff", readSpanToPixels, spanCallees));
  table.put(write4_2d_fi, ENTRY("write4_2d_fi_clamp_none", writeFour<kLayout>));
  table.put(write8_2d_fi, ENTRY("write8_2d_fi_clamp_none", writeEight<kLayout>));
  table.put(write_array_2d_fi, ENTRY("write_array_2d_fi_clamp_none", writeRunFromPixels));
  return table;
}

}  // namespace

extern "C" constexpr Table<interleaved::kSlotCount> FunctionTable asm(
    "__FunctionTable_" HALF_RGBA_BUILD) = makeTable();

}  // namespace half_rgba
