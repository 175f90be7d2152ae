// What a user would otherwise take: OpenCV, bilinear, on one thread, given a float copy of the
// image for free.
#pragma once

#include <string>

#include "bench/workloads.h"

namespace half_rgba::bench {

#ifdef HALF_RGBA_HAS_PEER
constexpr bool kHasPeer = true;
#else
constexpr bool kHasPeer = false;
#endif

std::string peerVersion();
Pass peerRemap(Scene scene, const Coordinates& coords);
Pass peerWarpAffine(Scene scene, const Affine& affine, AddressMode mode);

}  // namespace half_rgba::bench
