// The traps that stand in the slots of illegal samplers, and which trap a sampler gets.
#pragma once

#include "half_rgba/slots.h"

namespace half_rgba {
namespace {

using IllegalSamplerModeStub = Entry;

/// Stops the process with SIGILL. Asking for the frame's address makes the trap build a frame, so
/// that every kind of backtrace shows its caller below it.
#define DEFINE_TRAP(reason)                                     \
  inline void reason() asm("__illegal_sampler_mode__" #reason); \
  inline void reason() {                                        \
    asm volatile("" : : "r"(__builtin_frame_address(0)));       \
    __builtin_trap();                                           \
  }

DEFINE_TRAP(linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0)
DEFINE_TRAP(anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0)
DEFINE_TRAP(unknown_mip_mode)
DEFINE_TRAP(anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0)
DEFINE_TRAP(unknown_filter_mode)
DEFINE_TRAP(unknown_address_mode)
DEFINE_TRAP(clamp_repeat_must_use_normalized_coords)
DEFINE_TRAP(clamp_mirrored_repeat_must_use_normalized_coords)
DEFINE_TRAP(integer_coords_may_not_use_clamp_repeat)
DEFINE_TRAP(integer_coords_may_not_use_clamp_mirrored_repeat)
DEFINE_TRAP(integer_coords_may_not_use_normalized_coords)
DEFINE_TRAP(integer_coords_must_use_nearest_filter_mode)
DEFINE_TRAP(read_imagei_and_read_imageu_must_use_nearest_filter_mode)

// Each rule gives the trap of the first objection that it has to a sampler, or null.

constexpr IllegalSamplerModeStub trapInEveryBlock(Sampler sampler) {
  switch (sampler.mipMode) {
    case MipMode::linear: return linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0;
    case MipMode::anisotropic: return anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0;
    case MipMode::unknown: return unknown_mip_mode;
    case MipMode::none: break;
  }
  if (sampler.filterMode == FilterMode::anisotropic) {
    return anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0;
  }
  if (sampler.filterMode == FilterMode::unknown) return unknown_filter_mode;
  if (sampler.addressMode > AddressMode::clamp_mirrored_repeat) return unknown_address_mode;
  return nullptr;
}

constexpr IllegalSamplerModeStub trapForFloatCoords(Sampler sampler) {
  if (sampler.normalizedCoords == Coords::normalized) return nullptr;
  switch (sampler.addressMode) {
    case AddressMode::clamp_repeat: return clamp_repeat_must_use_normalized_coords;
    case AddressMode::clamp_mirrored_repeat:
      return clamp_mirrored_repeat_must_use_normalized_coords;
    default: return nullptr;
  }
}

constexpr IllegalSamplerModeStub trapForIntCoords(Sampler sampler) {
  if (sampler.addressMode == AddressMode::clamp_repeat) {
    return integer_coords_may_not_use_clamp_repeat;
  }
  if (sampler.addressMode == AddressMode::clamp_mirrored_repeat) {
    return integer_coords_may_not_use_clamp_mirrored_repeat;
  }
  if (sampler.normalizedCoords == Coords::normalized) {
    return integer_coords_may_not_use_normalized_coords;
  }
  if (sampler.filterMode == FilterMode::linear) return integer_coords_must_use_nearest_filter_mode;
  return nullptr;
}

constexpr IllegalSamplerModeStub trapForIntResults(Sampler sampler) {
  if (sampler.filterMode == FilterMode::linear) {
    return read_imagei_and_read_imageu_must_use_nearest_filter_mode;
  }
  return trapForFloatCoords(sampler);
}

/// The trap of `sampler` in a block of entries of the calling form `Form`, or null if it is legal.
template <class Form>
constexpr IllegalSamplerModeStub trapFor(Sampler sampler) {
  if (const IllegalSamplerModeStub trap = trapInEveryBlock(sampler)) return trap;
  if (__is_same(Form, transposed::ReadFI) || __is_same(Form, transposed::ReadII)) {
    return trapForIntCoords(sampler);
  }
  if (__is_same(Form, transposed::ReadIF)) return trapForIntResults(sampler);
  return trapForFloatCoords(sampler);
}

}  // namespace
}  // namespace half_rgba
