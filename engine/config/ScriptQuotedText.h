#pragma once
// A quoted text of a script read whole in one step, where the processor has
// 64-byte vectors that can also pick bytes out and gather them (chosen when
// the program starts): what the text stands for is worked out for all its
// bytes at once instead of escape by escape. It takes only the common kind
// of quoted text; the tokenizer reads any other one byte run by byte run.
#include <cstddef>
#include <cstdint>

#include "base/StringUtil.h"
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SCRIPT_QUOTED_TEXT_WIDE 1
#endif

namespace script_quoted {

#if defined(SCRIPT_QUOTED_TEXT_WIDE)
// What a backslash and the byte after it stand for, by that byte's value.
struct alignas(64) EscapeTable {
  char bytes[128];
};
inline const EscapeTable kEscapeTable = [] {
  EscapeTable table{};
  for (int c = 0; c < 128; ++c) table.bytes[c] = str::EscapedChar(static_cast<char>(c));
  return table;
}();

// Whether this processor (and the system, which must keep its registers)
// runs Read.
inline bool Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

// Reads the 64 bytes at `p` (all of them must be readable), which follow an
// opening quote mark while the token split is inside quotes too. The kind
// read here closes its quotes within those bytes and holds no white space
// but blanks; an escaped quote mark switches the split's quoting, so those
// come in pairs with neither a blank nor ";" between the two of a pair
// (the token goes on through them). Answers the offset of the closing
// quote mark, or -1 for a text of another kind. `out` gets 64 bytes, the
// first `*written` of them what the text stands for: escapes resolved,
// escaped quote marks dropped (as many as the text's own bytes when it
// stands for those unchanged).
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt,pclmul"))) inline int Read(
    const char* p, char* out, int* written) {
  const __m512i x = _mm512_loadu_si512(p);
#define SCRIPT_QUOTED_EQ(c) static_cast<uint64_t>(_mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(c)))
  const uint64_t quote = SCRIPT_QUOTED_EQ('"');
  const uint64_t backslash = SCRIPT_QUOTED_EQ('\\');
  // The second byte of every escape pair: backslashes pair up from the
  // start of their run, and the last of an odd run pairs with the byte
  // after it. (What a run reaching the last byte escapes does not matter:
  // the quotes must close before it.)
  constexpr uint64_t kEven = 0x5555555555555555ull;
  const uint64_t followsBackslash = backslash << 1;
  const uint64_t oddStarts = backslash & ~kEven & ~followsBackslash;
  const uint64_t evenStarts = oddStarts + backslash;
  const uint64_t escaped = (kEven ^ (evenStarts << 1)) & followsBackslash;
  const uint64_t closing = quote & ~escaped;
  if (closing == 0) return -1;
  const int close = static_cast<int>(_tzcnt_u64(closing));
  const uint64_t inside = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(close));
  // NUL and bell to carriage return: folded white space, left to the byte walk.
  const uint64_t control =
      static_cast<uint64_t>(_mm512_cmple_epu8_mask(_mm512_sub_epi8(x, _mm512_set1_epi8(7)), _mm512_set1_epi8(6))) |
      SCRIPT_QUOTED_EQ('\0');
  if ((control & inside) != 0) return -1;
  // Escaped quote marks, in pairs; between the two of a pair the split is
  // outside quotes, where a blank or ";" would end the token.
  const uint64_t escapedQuotes = quote & escaped & inside;
  if ((_mm_popcnt_u64(escapedQuotes) & 1) != 0) return -1;
  // Each byte's count of escaped quote marks up to it, odd or even: a
  // carry-less product with all ones.
  const uint64_t splitOutside = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_clmulepi64_si128(
      _mm_cvtsi64_si128(static_cast<long long>(escapedQuotes)), _mm_set1_epi8(static_cast<char>(0xFF)), 0)));
  if (((SCRIPT_QUOTED_EQ(' ') | SCRIPT_QUOTED_EQ(';')) & splitOutside & ~escapedQuotes & inside) != 0) return -1;
  // What the second byte of an escape pair stands for (0: no escape, the
  // backslash is kept and the byte read as it is), looked up for every
  // byte at once; bytes above 127 have none.
  const __m512i low = _mm512_load_si512(kEscapeTable.bytes);
  const __m512i high = _mm512_load_si512(kEscapeTable.bytes + 64);
  const __m512i standsFor = _mm512_permutex2var_epi8(low, x, high);
  const uint64_t ascii = ~static_cast<uint64_t>(_mm512_movepi8_mask(x));
  const uint64_t hasEscape = static_cast<uint64_t>(_mm512_test_epi8_mask(standsFor, standsFor)) & ascii;
  const uint64_t resolved = escaped & hasEscape & inside;
  // The backslashes of resolved pairs and the escaped quote marks go; the
  // resolved bytes become what they stand for.
  const uint64_t keep = inside & ~(resolved >> 1) & ~escapedQuotes;
  const __m512i bytes = _mm512_mask_blend_epi8(resolved, x, standsFor);
  _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, bytes));
  *written = static_cast<int>(_mm_popcnt_u64(keep));
  return close;
#undef SCRIPT_QUOTED_EQ
}

inline const bool kAvailable = Available();
#else
inline constexpr bool kAvailable = false;
inline int Read(const char*, char*, int*) { return -1; }
#endif

}  // namespace script_quoted
