// __FunctionTableTransposed_<build>: every one-pixel access, and the accesses to several pixels
// whose colours lie channel after channel.
#include "tables/entry_names.h"
#include "write/run_write.h"
#include "write/write.h"

#define LAYOUT_SUFFIX "_transposed"

namespace half_rgba {
namespace {

using namespace transposed;

constexpr Layout kLayout = Layout::transposed;

constexpr void putOnePixelReads(Table<kSlotCount>& table) {
  table.put(read_1d_ff, {});
  table.put(read_1d_arr_ff, {});
  table.put(read_2d_ff, {});
  table.put(read_2d_fi, {});
  table.put(read_2d_if, {});
  table.put(read_2d_ii, {});
  table.put(read_2d_uf, {});
  table.put(read_2d_ui, {});
  table.put(read_3d_ff, {});
  table.put(read_3d_fi, {});
  table.put(read_3d_if, {});
  table.put(read_3d_ii, {});
  table.put(read_3d_uf, {});
  table.put(read_3d_ui, {});
  table.put(read_2d_arr_ff, {});
  table.put(read_2d_arr_fi, {});
  table.put(read_2d_arr_if, {});
  table.put(read_2d_arr_ii, {});
  table.put(read_2d_arr_uf, {});
  table.put(read_2d_arr_ui, {});
}

constexpr void putWideReads(Table<kSlotCount>& table) {
  table.put(read4_2d_ff, {});
  table.put(read4_3d_ff, {});
  table.put(read8_2d_ff, {});
  table.put(read_array_2d_ff, {});
}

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

constexpr Table<kSlotCount> makeTable() {
  Table<kSlotCount> table;
  putOnePixelReads(table);
  putWideReads(table);
  putWrites(table);
  return table;
}

}  // namespace

extern "C" constexpr Table<transposed::kSlotCount> FunctionTableTransposed asm(
    "__FunctionTableTransposed_" HALF_RGBA_BUILD) = makeTable();

}  // namespace half_rgba
