// Operations on four 32-bit lanes. A comparison gives a mask: -1 where it holds and 0 elsewhere.
#pragma once

#include <immintrin.h>
#include <stdint.h>

#include "half_rgba/vectors.h"

namespace half_rgba {
namespace {

using UInt4 = uint32_t __attribute__((vector_size(16)));
using Long2 = uint64_t __attribute__((vector_size(16)));

constexpr Int4 laneIndices = {0, 1, 2, 3};

template <class To, class From>
inline To bitCast(From value) {
  return __builtin_bit_cast(To, value);
}

template <class Value>
inline Value loadUnaligned(const void* address) {
  Value value;
  __builtin_memcpy(&value, address, sizeof value);
  return value;
}

template <class Value>
inline void storeUnaligned(void* address, Value value) {
  __builtin_memcpy(address, &value, sizeof value);
}

inline Float4 splat(float value) { return Float4{value, value, value, value}; }
inline Int4 splat(int32_t value) { return Int4{value, value, value, value}; }

template <int kLane, class Vector>
inline Vector broadcastLane(Vector v) {
  return __builtin_shufflevector(v, v, kLane, kLane, kLane, kLane);
}

/// Four lanes in the integer unit, or in memory.
struct ScalarLanes {
  uint32_t lane[4];
};

/// Taken two at a time, lanes leave the vector unit in half the moves.
inline ScalarLanes scalarLanes(Int4 v) { return bitCast<ScalarLanes>(v); }

/// Hides where a value came from. The compiler otherwise merges shuffles, and then finds a longer
/// way to do them.
template <class Vector>
inline Vector opaque(Vector v) {
  asm("" : "+x"(v));
  return v;
}

/// Bit k is the sign of lane k.
inline int laneBits(Int4 v) { return _mm_movemask_ps(bitCast<Float4>(v)); }
inline bool allLanes(Int4 mask) { return laneBits(mask) == 0b1111; }
inline bool allLanes(Int4 a, Int4 b) { return allLanes(opaque(a & b)); }
inline bool anyLane(Int4 mask) { return laneBits(mask) != 0; }

inline Float4 laneSelect(Int4 mask, Float4 a, Float4 b) { return mask ? a : b; }

inline Float4 keepBits(Float4 v, Int4 bits) { return bitCast<Float4>(bitCast<Int4>(v) & bits); }
inline Float4 laneAbs(Float4 v) { return keepBits(v, splat(INT32_MAX)); }
inline Int4 isNan(Float4 v) { return bitCast<Int4>(_mm_cmpunord_ps(v, v)); }

/// Both give `b` where either operand is NaN, so a NaN in `a` takes the bound.
inline Float4 floatMin(Float4 a, Float4 b) { return _mm_min_ps(a, b); }
inline Float4 floatMax(Float4 a, Float4 b) { return _mm_max_ps(a, b); }

// One instruction each from SSE4.1 on; before that the compiler compares and masks.
inline Int4 signedMin(Int4 a, Int4 b) { return a < b ? a : b; }
inline Int4 signedMax(Int4 a, Int4 b) { return a > b ? a : b; }

inline Int4 unsignedGreater(Int4 a, Int4 b) { return bitCast<UInt4>(a) > bitCast<UInt4>(b); }
inline Int4 unsignedMin(Int4 a, Int4 b) { return unsignedGreater(a, b) ? b : a; }

inline Int4 wrappingAdd(Int4 a, Int4 b) {
  return bitCast<Int4>(bitCast<UInt4>(a) + bitCast<UInt4>(b));
}

/// Both give INT32_MIN for NaN and for values beyond the range of an int32_t.
inline Int4 truncToInt(Float4 v) { return bitCast<Int4>(_mm_cvttps_epi32(v)); }
inline Int4 roundToInt(Float4 v) { return bitCast<Int4>(_mm_cvtps_epi32(v)); }

inline Float4 intToFloat(Int4 v) { return __builtin_convertvector(v, Float4); }

// laneFloor is the build's fastest floor, which is exact for magnitudes below 2^31 at least.
// exactFloor and laneRint (to nearest, ties to even) are exact for every float.
#ifdef __SSE4_1__

inline Float4 laneFloor(Float4 v) { return _mm_round_ps(v, _MM_FROUND_FLOOR | _MM_FROUND_NO_EXC); }
inline Float4 exactFloor(Float4 v) { return laneFloor(v); }
inline Float4 laneRint(Float4 v) {
  return _mm_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}

#else

/// Gives +2^31 below -2^31, and -2^31 for NaN and from 2^31 on.
inline Float4 truncFloor(Float4 v) {
  const Int4 truncated = truncToInt(v);
  return intToFloat(wrappingAdd(truncated, v < intToFloat(truncated)));
}

inline Float4 roundingModeRint(Float4 v) { return intToFloat(roundToInt(v)); }

/// From 2^23 on every float is whole; infinities and NaN are their own rounding too.
inline Int4 mayHaveFraction(Float4 v) {
  constexpr float integerThreshold = 0x1p23F;
  return laneAbs(v) < integerThreshold;
}

inline Float4 laneFloor(Float4 v) { return truncFloor(v); }
inline Float4 exactFloor(Float4 v) { return laneSelect(mayHaveFraction(v), truncFloor(v), v); }
inline Float4 laneRint(Float4 v) { return laneSelect(mayHaveFraction(v), roundingModeRint(v), v); }

#endif

}  // namespace
}  // namespace half_rgba
