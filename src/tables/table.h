// A table, and how the compiler fills it. An entry fits only a region of its own calling form.
#pragma once

#include "half_rgba/slots.h"
#include "tables/traps.h"

namespace half_rgba {
namespace {

template <class Form>
struct SamplerEntry {
  Sampler sampler;
  Form* entry;
};

template <class Form>
constexpr SamplerEntry<Form> samplerEntry(Sampler sampler, Form* entry) {
  return {sampler, entry};
}

/// The entries of the legal samplers of one block.
template <class Form>
struct BlockEntries {
  Form* bySampler[kSamplerBlockSlots] = {};

  constexpr Form* operator[](Sampler sampler) const { return bySampler[samplerIndex(sampler)]; }

  /// These entries, with others added or put in their place.
  template <class... Others>
  [[nodiscard]] constexpr BlockEntries with(Others... others) const {
    BlockEntries result = *this;
    ((result.bySampler[samplerIndex(others.sampler)] = others.entry), ...);
    return result;
  }
};

template <class Form, class... Others>
constexpr BlockEntries<Form> blockEntries(SamplerEntry<Form> first, Others... others) {
  return BlockEntries<Form>{}.with(first, others...);
}

/// Not constexpr, so that calling it while a table is made is an error.
inline void aLegalSamplerHasNoEntry() {}

template <int kSlotCount>
struct Table {
  Entry slots[kSlotCount] = {};

  template <class Form>
  constexpr void put(SingleSlot<Form> slot, Form* entry) {
    slots[slot.firstSlot] = untyped(entry);
  }

  template <class Form>
  constexpr void put(SamplerBlock<Form> block, const BlockEntries<Form>& entries) {
    for (SamplerIndex index = 0; index < kSamplerBlockSlots; ++index) {
      const Entry trap = trapFor<Form>(samplerAt(index));
      if (trap == nullptr && entries.bySampler[index] == nullptr) aLegalSamplerHasNoEntry();
      slots[block.firstSlot + index] = trap != nullptr ? trap : untyped(entries.bySampler[index]);
    }
  }

 private:
  /// A constant expression may not hold this cast, but under this condition Clang folds it.
  template <class Form>
  static constexpr Entry untyped(Form* entry) {
    return __builtin_constant_p(0) ? reinterpret_cast<Entry>(entry) : nullptr;
  }
};

}  // namespace
}  // namespace half_rgba
