// The span loop that serves any sampler: a four-wide read for each quad.
#pragma once

#include "sample/four_wide/read_2d.h"
#include "sample/span/span.h"

namespace half_rgba {
namespace {

/// The read is inlined and the descriptor copied, so that what depends on the image alone is
/// worked out once: the compiler could not tell that stores to the output leave the original be.
template <Sampler S, class Output>
inline void genericSpanLoop(const Span& span, Output out) {
  const size_t quadCount = span.quadCount();
  if (quadCount == 0) return;
  const ImageDescriptor image = *span.desc;
  QuadWalk walk(span);
  for (size_t r = 0; r < quadCount; ++r, walk.advance()) {
    out.store(r, readFour2d<S, Output::kLayout>(&image, walk.x(), walk.y()));
  }
}

}  // namespace
}  // namespace half_rgba
