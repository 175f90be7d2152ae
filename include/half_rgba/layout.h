// The two layouts of several pixels, which also tell the two tables of a build apart.
#pragma once

namespace half_rgba {

enum class Layout {
  interleaved,  ///< Pixel after pixel: __FunctionTable_<build>.
  transposed,   ///< Channel after channel: __FunctionTableTransposed_<build>.
};

}  // namespace half_rgba
