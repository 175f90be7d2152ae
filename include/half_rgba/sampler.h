// A sampler, and the index that it selects inside a block of a table.
#pragma once

namespace half_rgba {

// The enumerators are spelled as they are in the names of the entries.
enum class Coords { unnormalized, normalized };
enum class FilterMode { nearest, linear, anisotropic, unknown };
enum class MipMode { none, linear, anisotropic, unknown };
enum class AddressMode {
  clamp_none,  ///< The caller promises coordinates inside the image.
  clamp,       ///< Clamp to border: every texel outside the image is (0, 0, 0, 0).
  clamp_edge,
  clamp_repeat,
  clamp_mirrored_repeat,
};

struct Sampler {
  Coords normalizedCoords;
  FilterMode filterMode;
  AddressMode addressMode;
  MipMode mipMode = MipMode::none;
};

/// 0 to 255: addressMode in bits 0-2, normalizedCoords in 3, filterMode in 4-5, mipMode in 6-7.
using SamplerIndex = int;

constexpr int kSamplerBlockSlots = 256;

// Always inlined, so that no build of the library keeps a copy that the linker could share with
// another build.
[[gnu::always_inline]] constexpr SamplerIndex samplerIndex(Sampler sampler) {
  return static_cast<int>(sampler.addressMode) + 8 * static_cast<int>(sampler.normalizedCoords) +
         16 * static_cast<int>(sampler.filterMode) + 64 * static_cast<int>(sampler.mipMode);
}

[[gnu::always_inline]] constexpr Sampler samplerAt(SamplerIndex index) {
  return {static_cast<Coords>(index >> 3 & 1), static_cast<FilterMode>(index >> 4 & 3),
          static_cast<AddressMode>(index & 7), static_cast<MipMode>(index >> 6 & 3)};
}

static_assert(samplerIndex({Coords::normalized, FilterMode::linear, AddressMode::clamp_edge}) ==
              26);

}  // namespace half_rgba
