// The test for a linear span that lies wholly in the border.
#pragma once

#include "sample/single/axis_rules.h"
#include "sample/span/span.h"

namespace half_rgba {
namespace {

/// Looks at the first and the last pixel asked for, so the padding of a rejected span is zeroed
/// wherever it lies. All four lanes take part. Where either end is NaN, the last one decides.
inline bool wholeSpanRejection(const Span& span) {
  const Float4 first = span.coordAt(span.firstIndex);
  const Float4 last = span.coordAt(span.lastIndex());
  return anyLane(whollyBefore(floatMax(first, last)) |
                 whollyBeyond(floatMin(first, last), allAxes(*span.desc)));
}

}  // namespace
}  // namespace half_rgba
