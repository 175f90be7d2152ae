// Everything that a host compiles against, with the eight tables that the library exports.
#pragma once

#include "half_rgba/calling_forms.h"
#include "half_rgba/constant_blocks.h"
#include "half_rgba/image_descriptor.h"
#include "half_rgba/sampler.h"
#include "half_rgba/slots.h"
#include "half_rgba/vectors.h"

extern "C" {
extern const half_rgba::Entry __FunctionTable_SSE3[half_rgba::interleaved::kSlotCount];
extern const half_rgba::Entry __FunctionTable_SSE41[half_rgba::interleaved::kSlotCount];
extern const half_rgba::Entry __FunctionTable_AVX10[half_rgba::interleaved::kSlotCount];
extern const half_rgba::Entry __FunctionTable_F16C[half_rgba::interleaved::kSlotCount];
extern const half_rgba::Entry __FunctionTableTransposed_SSE3[half_rgba::transposed::kSlotCount];
extern const half_rgba::Entry __FunctionTableTransposed_SSE41[half_rgba::transposed::kSlotCount];
extern const half_rgba::Entry __FunctionTableTransposed_AVX10[half_rgba::transposed::kSlotCount];
extern const half_rgba::Entry __FunctionTableTransposed_F16C[half_rgba::transposed::kSlotCount];
}

namespace half_rgba {

/// The entry for `sampler` in a block of `table`, in its calling form.
template <class Form>
Form* entryIn(const Entry* table, SamplerBlock<Form> block, Sampler sampler) {
  return reinterpret_cast<Form*>(table[block.firstSlot + samplerIndex(sampler)]);
}

/// The entry in a single slot of `table`, in its calling form.
template <class Form>
Form* entryIn(const Entry* table, SingleSlot<Form> slot) {
  return reinterpret_cast<Form*>(table[slot.firstSlot]);
}

}  // namespace half_rgba
