// Looking through text a block of bytes at a time, for the JSON reader and writer: most of a
// form file is indentation and short plain texts. With SSE2 (every x86-64) a block is sixteen
// bytes compared at once; elsewhere there are no blocks and the callers go byte by byte.
#pragma once
#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace deskside::json::blocks {

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
/// Where in the block the first marked byte is; kBlock when none is.
inline std::size_t first(__m128i marks) {
  return std::size_t(std::countr_zero(unsigned(_mm_movemask_epi8(marks)) | (1u << kBlock)));
}
inline __m128i bytesOf(__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); }
#else
constexpr std::size_t kBlock = 0;
#endif

/// The first byte from p on that find marks, in the whole blocks before end; where none is,
/// the start of the bytes left over (fewer than a block), for the caller to look at one by one.
/// find gives the place of the first marked byte of the block at its argument, kBlock for none.
template <class Find>
const char* skip(const char* p, const char* end, Find&& find) {
  if constexpr (kBlock > 0) {
    for (; std::size_t(end - p) >= kBlock; p += kBlock)
      if (const std::size_t at = find(p); at < kBlock) return p + at;
  }
  return p;
}

}  // namespace deskside::json::blocks
