// The macros that give entries their fixed names. The file that uses them defines LAYOUT_SUFFIX.
#pragma once

#include "tables/table.h"

/// The address of a new local function, known to the linker as `symbol`, whose body is the
/// function named by the other arguments.
#define NAMED(symbol, ...)                                                         \
  []<class Result, class... Parameters>(Result (*)(Parameters...)) {               \
    struct Named {                                                                 \
      [[gnu::noinline]] static Result entry(Parameters... arguments) asm(symbol) { \
        return __VA_ARGS__(arguments...);                                          \
      }                                                                            \
    };                                                                             \
    return &Named::entry;                                                          \
  }(&__VA_ARGS__)

#define ENTRY(stem, ...) NAMED("__" stem LAYOUT_SUFFIX "_half_rgba_" HALF_RGBA_BUILD, __VA_ARGS__)

// The lists below make one entry for each legal sampler, from the template read<sampler, ...>.

#define SAMPLER_ENTRY(name, coords, filter, address, read, ...)             \
  samplerEntry({Coords::coords, FilterMode::filter, AddressMode::address},  \
               ENTRY(name, read<Sampler{Coords::coords, FilterMode::filter, \
                                        AddressMode::address} __VA_OPT__(, ) __VA_ARGS__>))

#define FLOAT_COORD_ENTRY(coords, filter, address, stem, ...) \
  SAMPLER_ENTRY(stem "_" #coords "_" #filter "_" #address, coords, filter, address, __VA_ARGS__)

#define INT_COORD_ENTRY(address, stem, ...) \
  SAMPLER_ENTRY(stem "_" #address, unnormalized, nearest, address, __VA_ARGS__)

#define ENTRIES_WITH_FILTER(filter, ...)                                \
  FLOAT_COORD_ENTRY(unnormalized, filter, clamp_none, __VA_ARGS__),     \
      FLOAT_COORD_ENTRY(unnormalized, filter, clamp, __VA_ARGS__),      \
      FLOAT_COORD_ENTRY(unnormalized, filter, clamp_edge, __VA_ARGS__), \
      FLOAT_COORD_ENTRY(normalized, filter, clamp_none, __VA_ARGS__),   \
      FLOAT_COORD_ENTRY(normalized, filter, clamp, __VA_ARGS__),        \
      FLOAT_COORD_ENTRY(normalized, filter, clamp_edge, __VA_ARGS__),   \
      FLOAT_COORD_ENTRY(normalized, filter, clamp_repeat, __VA_ARGS__), \
      FLOAT_COORD_ENTRY(normalized, filter, clamp_mirrored_repeat, __VA_ARGS__)

#define LINEAR_BORDER_ENTRIES(...)                             \
  FLOAT_COORD_ENTRY(unnormalized, linear, clamp, __VA_ARGS__), \
      FLOAT_COORD_ENTRY(normalized, linear, clamp, __VA_ARGS__)

// Each of these takes (stem, read, further template arguments) and gives a BlockEntries.

#define FLOAT_COORD_ENTRIES(...) \
  blockEntries(ENTRIES_WITH_FILTER(nearest, __VA_ARGS__), ENTRIES_WITH_FILTER(linear, __VA_ARGS__))

#define NEAREST_ENTRIES(...) blockEntries(ENTRIES_WITH_FILTER(nearest, __VA_ARGS__))

#define INT_COORD_ENTRIES(...)                                                                \
  blockEntries(INT_COORD_ENTRY(clamp_none, __VA_ARGS__), INT_COORD_ENTRY(clamp, __VA_ARGS__), \
               INT_COORD_ENTRY(clamp_edge, __VA_ARGS__))
