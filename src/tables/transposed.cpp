// __FunctionTableTransposed_<build>: every one-pixel access, and the accesses to several pixels
// whose colours lie channel after channel.
#include "sample/four_wide/read_2d.h"
#include "sample/four_wide/read_3d.h"
#include "sample/single/read_pixel.h"
#include "sample/span/read_span.h"
#include "tables/entry_names.h"
#include "write/run_write.h"
#include "write/write.h"

// ENTRY pastes this between stem and build, as in "__convert_pixel_transposed_half_rgba_" plus the
// build. It keeps these symbols apart from those of the interleaved table, which uses the same
// stems with an empty suffix.
#define LAYOUT_SUFFIX "_transposed"

namespace half_rgba {
namespace {

using namespace transposed;

constexpr Layout kLayout = Layout::transposed;

// Named once because three users share these entries: the 2D slots, the 1D slots, and the spans,
// which call them for a single colour.
constexpr auto kRead2d = FLOAT_COORD_ENTRIES("read_2d_ff", readColor, k2d, Float4);
constexpr auto kRead2dArray = FLOAT_COORD_ENTRIES("read_2d_arr_ff", readColor, k2dArray, Float4);
constexpr auto kReadFour2d = FLOAT_COORD_ENTRIES("read4_2d_ff", readFour2d, kLayout);

// Passed as a template argument, so each span entry is bound at compile time to the reads of its
// own sampler. A sampler without an entry would give null here.
constexpr SpanCallees spanCallees(Sampler sampler) {
  return {kReadFour2d[sampler], kRead2d[sampler]};
}

constexpr void putOnePixelColorReads(Table<kSlotCount>& table) {
  // Of the 16 legal samplers, 14 share the 2D entry and so show a read_2d_ff symbol in a
  // backtrace. Only linear with clamp, in either kind of coordinates, gets a 1D read. The
  // replacement happens in a copy, so kRead2d stays as it is for its own slots.
  table.put(read_1d_ff, kRead2d.with(LINEAR_BORDER_ENTRIES("read_1d_ff", readColor, k1d, Float4)));
  table.put(read_1d_arr_ff, kRead2dArray.with(LINEAR_BORDER_ENTRIES("read_1d_arr_ff", readColor,
                                                                    k1dArray, Float4)));
  table.put(read_2d_ff, kRead2d);
  table.put(read_3d_ff, FLOAT_COORD_ENTRIES("read_3d_ff", readColor, k3d, Float4));
  table.put(read_2d_arr_ff, kRead2dArray);
  // Three entries suffice for integer coordinates: put fills the other slots with traps, and a
  // legal sampler left without an entry stops the compilation.
  table.put(read_2d_fi, INT_COORD_ENTRIES("read_2d_fi", readColor, k2d, Int4));
  table.put(read_3d_fi, INT_COORD_ENTRIES("read_3d_fi", readColor, k3d, Int4));
  table.put(read_2d_arr_fi, INT_COORD_ENTRIES("read_2d_arr_fi", readColor, k2dArray, Int4));
}

constexpr void putOnePixelIntegerReads(Table<kSlotCount>& table) {
  table.put(read_2d_if, NEAREST_ENTRIES("read_2d_if", readHalfBits, k2d, Float4));
  table.put(read_3d_if, NEAREST_ENTRIES("read_3d_if", readHalfBits, k3d, Float4));
  table.put(read_2d_arr_if, NEAREST_ENTRIES("read_2d_arr_if", readHalfBits, k2dArray, Float4));
  // Signed and unsigned reads run the same code; the separate stems only give each its own symbol.
  table.put(read_2d_uf, NEAREST_ENTRIES("read_2d_uf", readHalfBits, k2d, Float4));
  table.put(read_3d_uf, NEAREST_ENTRIES("read_3d_uf", readHalfBits, k3d, Float4));
  table.put(read_2d_arr_uf, NEAREST_ENTRIES("read_2d_arr_uf", readHalfBits, k2dArray, Float4));
  table.put(read_2d_ii, INT_COORD_ENTRIES("read_2d_ii", readHalfBits, k2d, Int4));
  table.put(read_3d_ii, INT_COORD_ENTRIES("read_3d_ii", readHalfBits, k3d, Int4));
  table.put(read_2d_arr_ii, INT_COORD_ENTRIES("read_2d_arr_ii", readHalfBits, k2dArray, Int4));
  table.put(read_2d_ui, INT_COORD_ENTRIES("read_2d_ui", readHalfBits, k2d, Int4));
  table.put(read_3d_ui, INT_COORD_ENTRIES("read_3d_ui", readHalfBits, k3d, Int4));
  table.put(read_2d_arr_ui, INT_COORD_ENTRIES("read_2d_arr_ui", readHalfBits, k2dArray, Int4));
}

constexpr void putWideReads(Table<kSlotCount>& table) {
  table.put(read4_2d_ff, kReadFour2d);
  table.put(read4_3d_ff, FLOAT_COORD_ENTRIES("read4_3d_ff", readFour3d, kLayout));
  table.put(read8_2d_ff, FLOAT_COORD_ENTRIES("read8_2d_ff", readEight2d, kLayout));
  table.put(read_array_2d_ff,
            FLOAT_COORD_ENTRIES("read_array_2d_ff", readSpanToPlanes, spanCallees));
}

// Writes take no sampler, so each fills a single slot and no trap is involved; clamp_none is
// merely part of the symbol.
constexpr void putWrites(Table<kSlotCount>& table) {
  table.put(write_2d_fi, ENTRY("write_2d_fi_clamp_none", writePixel<2, Float4>));
  table.put(write_2d_ii, ENTRY("write_2d_ii_clamp_none", writePixel<2, Int4>));
  table.put(write_2d_ui, ENTRY("write_2d_ui_clamp_none", writePixel<2, Int4>));
  table.put(write_3d_fi, ENTRY("write_3d_fi_clamp_none", writePixel<3, Float4>));
  table.put(write_3d_ii, ENTRY("write_3d_ii_clamp_none", writePixel<3, Int4>));
  table.put(write_3d_ui, ENTRY("write_3d_ui_clamp_none", writePixel<3, Int4>));
  table.put(write4_2d_fi, ENTRY("write4_2d_fi_clamp_none", writeFour<kLayout>));
  table.put(write8_2d_fi, ENTRY("write8_2d_fi_clamp_none", writeEight<kLayout>));
  table.put(write_array_2d_fi, ENTRY("write_array_2d_fi_clamp_none", writeRunFromPlanes));
  table.put(write8_array_2d_fi, ENTRY("write8_array_2d_fi_clamp_none", writeRunFromPlanes));
  table.put(convert_pixel, ENTRY("convert_pixel", convertPixel));
}

// Runs at compile time. A slot that no put reaches stays null.
constexpr Table<kSlotCount> makeTable() {
  Table<kSlotCount> table;
  putOnePixelColorReads(table);
  putOnePixelIntegerReads(table);
  putWideReads(table);
  putWrites(table);
  return table;
}

}  // namespace

// The linkage specification gives the table external linkage, which a constexpr variable at
// namespace scope would otherwise lack.
extern "C" constexpr Table<transposed::kSlotCount> FunctionTableTransposed asm(
    "__FunctionTableTransposed_" HALF_RGBA_BUILD) = makeTable();

}  // namespace half_rgba
