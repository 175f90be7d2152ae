// Where each kind of access lies in the two tables of a build, and in what form it is called.
#pragma once

#include "half_rgba/calling_forms.h"
#include "half_rgba/layout.h"
#include "half_rgba/sampler.h"

namespace half_rgba {

/// One slot for each SamplerIndex. The slot of a sampler that the access may not use holds a trap.
template <class Form>
struct SamplerBlock {
  static constexpr int kSlots = kSamplerBlockSlots;
  Layout table;
  int firstSlot;
};

/// The slot of an entry that takes no sampler.
template <class Form>
struct SingleSlot {
  static constexpr int kSlots = 1;
  Layout table;
  int firstSlot;
};

/// Whether the regions follow one another through `slotCount` slots without gap or overlap.
template <class... Regions>
constexpr bool tile(int slotCount, Regions... regions) {
  int next = 0;
  return ((regions.firstSlot == next && (next += Regions::kSlots) > 0) && ...) && next == slotCount;
}

// A region is named <operation>_<dimensions>_<colour type><coordinate type>, where f is float, i is
// int and u is unsigned; "array" in an operation means a span or a run, "arr" an image array.

/// The regions of __FunctionTable_<build>.
namespace interleaved {

constexpr SamplerBlock<FourWideRead> read4_2d_ff{Layout::interleaved, 0};
constexpr SamplerBlock<FourWideRead3d> read4_3d_ff{Layout::interleaved, 256};
constexpr SingleSlot<FourWideWrite> write4_2d_fi{Layout::interleaved, 512};
constexpr SamplerBlock<SpanRead> read_array_2d_ff{Layout::interleaved, 513};
constexpr SingleSlot<RunWrite> write_array_2d_fi{Layout::interleaved, 769};
constexpr SamplerBlock<EightWideRead> read8_2d_ff{Layout::interleaved, 770};
constexpr SingleSlot<EightWideWrite> write8_2d_fi{Layout::interleaved, 1026};

constexpr int kSlotCount = 1027;
static_assert(tile(kSlotCount, read4_2d_ff, read4_3d_ff, write4_2d_fi, read_array_2d_ff,
                   write_array_2d_fi, read8_2d_ff, write8_2d_fi));

}  // namespace interleaved

/// The regions of __FunctionTableTransposed_<build>, which also has every one-pixel access.
namespace transposed {

using ReadFF = OnePixelRead<Float4, Float4>;
using ReadFI = OnePixelRead<Float4, Int4>;
using ReadIF = OnePixelRead<RawHalfBits, Float4>;
using ReadII = OnePixelRead<RawHalfBits, Int4>;

constexpr SamplerBlock<ReadFF> read_1d_ff{Layout::transposed, 0};
constexpr SamplerBlock<ReadFI> read_2d_fi{Layout::transposed, 256};
constexpr SamplerBlock<ReadFF> read_2d_ff{Layout::transposed, 512};
constexpr SamplerBlock<FourWideRead> read4_2d_ff{Layout::transposed, 768};
constexpr SamplerBlock<ReadFI> read_3d_fi{Layout::transposed, 1024};
constexpr SamplerBlock<ReadFF> read_3d_ff{Layout::transposed, 1280};
constexpr SamplerBlock<FourWideRead3d> read4_3d_ff{Layout::transposed, 1536};
constexpr SamplerBlock<ReadFF> read_1d_arr_ff{Layout::transposed, 1792};
constexpr SamplerBlock<ReadFI> read_2d_arr_fi{Layout::transposed, 2048};
constexpr SamplerBlock<ReadFF> read_2d_arr_ff{Layout::transposed, 2304};
constexpr SingleSlot<OnePixelWrite<Float4>> write_2d_fi{Layout::transposed, 2560};
constexpr SingleSlot<FourWideWrite> write4_2d_fi{Layout::transposed, 2561};
constexpr SingleSlot<OnePixelWrite<Float4>> write_3d_fi{Layout::transposed, 2562};
constexpr SamplerBlock<SpanReadTransposed> read_array_2d_ff{Layout::transposed, 2563};
constexpr SingleSlot<RunWriteTransposed> write_array_2d_fi{Layout::transposed, 2819};
constexpr SamplerBlock<ReadII> read_2d_ii{Layout::transposed, 2820};
constexpr SamplerBlock<ReadIF> read_2d_if{Layout::transposed, 3076};
constexpr SamplerBlock<ReadII> read_3d_ii{Layout::transposed, 3332};
constexpr SamplerBlock<ReadIF> read_3d_if{Layout::transposed, 3588};
constexpr SamplerBlock<ReadII> read_2d_arr_ii{Layout::transposed, 3844};
constexpr SamplerBlock<ReadIF> read_2d_arr_if{Layout::transposed, 4100};
constexpr SingleSlot<OnePixelWrite<Int4>> write_2d_ii{Layout::transposed, 4356};
constexpr SingleSlot<OnePixelWrite<Int4>> write_3d_ii{Layout::transposed, 4357};
constexpr SamplerBlock<ReadII> read_2d_ui{Layout::transposed, 4358};
constexpr SamplerBlock<ReadIF> read_2d_uf{Layout::transposed, 4614};
constexpr SamplerBlock<ReadII> read_3d_ui{Layout::transposed, 4870};
constexpr SamplerBlock<ReadIF> read_3d_uf{Layout::transposed, 5126};
constexpr SamplerBlock<ReadII> read_2d_arr_ui{Layout::transposed, 5382};
constexpr SamplerBlock<ReadIF> read_2d_arr_uf{Layout::transposed, 5638};
constexpr SingleSlot<OnePixelWrite<Int4>> write_2d_ui{Layout::transposed, 5894};
constexpr SingleSlot<OnePixelWrite<Int4>> write_3d_ui{Layout::transposed, 5895};
constexpr SingleSlot<PixelConversion> convert_pixel{Layout::transposed, 5896};
constexpr SamplerBlock<EightWideRead> read8_2d_ff{Layout::transposed, 5897};
constexpr SingleSlot<EightWideWrite> write8_2d_fi{Layout::transposed, 6153};
constexpr SingleSlot<RunWriteTransposed> write8_array_2d_fi{Layout::transposed, 6154};

constexpr int kSlotCount = 6155;
static_assert(tile(kSlotCount, read_1d_ff, read_2d_fi, read_2d_ff, read4_2d_ff, read_3d_fi,
                   read_3d_ff, read4_3d_ff, read_1d_arr_ff, read_2d_arr_fi, read_2d_arr_ff,
                   write_2d_fi, write4_2d_fi, write_3d_fi, read_array_2d_ff, write_array_2d_fi,
                   read_2d_ii, read_2d_if, read_3d_ii, read_3d_if, read_2d_arr_ii, read_2d_arr_if,
                   write_2d_ii, write_3d_ii, read_2d_ui, read_2d_uf, read_3d_ui, read_3d_uf,
                   read_2d_arr_ui, read_2d_arr_uf, write_2d_ui, write_3d_ui, convert_pixel,
                   read8_2d_ff, write8_2d_fi, write8_array_2d_fi));

}  // namespace transposed

}  // namespace half_rgba
