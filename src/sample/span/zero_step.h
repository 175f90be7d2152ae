// The linear span that does not move.
#pragma once

#include "sample/span/span.h"

namespace half_rgba {
namespace {

template <class Output>
inline void zeroStepSpan(const Span& span, Output out) {
  out.fill(0, span.quadCount(), span.callees.onePixelRead(span.desc, span.origin));
}

}  // namespace
}  // namespace half_rgba
