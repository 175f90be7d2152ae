// Counts the filled slots of the installed library's tables: every one of the 28,728.
#include <cstdio>

#include "half_rgba/half_rgba.h"

namespace {

template <size_t kSlots>
size_t filled(const half_rgba::Entry (&table)[kSlots]) {
  size_t count = 0;
  for (const half_rgba::Entry entry : table) count += entry != nullptr;
  return count;
}

}  // namespace

int main() {
  const size_t count =
      filled(__FunctionTable_SSE3) + filled(__FunctionTable_SSE41) + filled(__FunctionTable_AVX10) +
      filled(__FunctionTable_F16C) + filled(__FunctionTableTransposed_SSE3) +
      filled(__FunctionTableTransposed_SSE41) + filled(__FunctionTableTransposed_AVX10) +
      filled(__FunctionTableTransposed_F16C);
  std::printf("%zu slots filled\n", count);
  return count == 28728 ? 0 : 1;
}
