// The block expander. Each block's table is checked before any of its data is produced: every
// code a data byte uses must expand to a finite string, and the block to at most 5,000 bytes (no
// compressor writes more), so malformed input can neither loop nor run over a buffer. Short
// expansions are laid out once per block and copied whole; a block without codes is its data.
#include <cstring>
#include <memory>

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_EXPAND_X86 1
#endif

namespace orbeline::integrity::bpe {

namespace {
// Expansions up to this length are kept laid out; a copy of a whole slot is one wide move.
// Rows are twice as wide, so that a row is built from two whole-slot copies. Where whole rows
// can be joined in a register (AVX-512 byte permutes), a row is a slot: expansions up to kRow
// bytes are laid out, each row by one store.
constexpr std::size_t kShort = 32;
constexpr std::size_t kRow = 2 * kShort;
// Lengths saturate above the largest block; kCyclic marks a code that refers back to itself
// (and, while it is being resolved, a code on the current path).
constexpr std::uint16_t kTooLong = kMaxBlockInput + 1;
constexpr std::uint16_t kCyclic = 0xFFFF;
// Data bytes expanded between two checks of the room left: short values need none of their own,
// so the output area has room for a whole group of them past its end.
constexpr std::size_t kGroup = 32;
constexpr std::size_t kOutputArea = kMaxBlockInput + kGroup * kRow + kRow;

#ifdef ORB_EXPAND_X86
#define ORB_EXPAND_WHOLE_ROWS __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi")))

// For each n below kRow: the byte permute that takes the first n bytes of one row and then
// the start of another.
struct JoinTable {
  alignas(64) std::uint8_t at[kRow][kRow];
};
constexpr JoinTable MakeJoinTable() {
  JoinTable t{};
  for (std::size_t n = 0; n < kRow; ++n) {
    for (std::size_t j = 0; j < kRow; ++j) {
      t.at[n][j] = static_cast<std::uint8_t>(j < n ? j : kRow + j - n);
    }
  }
  return t;
}
constexpr JoinTable kJoin = MakeJoinTable();

// Row to holds the first n bytes of row left, then row right. One whole-row store: a row just
// made is read back whole by the next code (often its neighbour), which a store can hand on
// directly, where a row of two overlapping stores would wait for both to reach the cache.
ORB_EXPAND_WHOLE_ROWS inline void JoinRows(std::uint8_t* to, const std::uint8_t* left,
                                           const std::uint8_t* right, unsigned n) noexcept {
  const __m512i l = _mm512_load_si512(left);
  const __m512i r = _mm512_load_si512(right);
  _mm512_store_si512(to, _mm512_permutex2var_epi8(l, _mm512_load_si512(kJoin.at[n]), r));
}

bool HasWholeRows() noexcept {
  return frame::CpuHas(frame::cpu::kAvx2 | frame::cpu::kAvx512 | frame::cpu::kAvx512Vbmi);
}

// Lays out codes from the last down while both halves are known, as Combine does with whole
// rows; answers how many codes are left for the careful road (0 for a compressor's table).
template <class Work>
ORB_EXPAND_WHOLE_ROWS unsigned LayOutWholeRows(Work& w, unsigned c) noexcept {
  for (; c > 0; --c) {
    const unsigned code = w.codes[c - 1];
    const unsigned l = w.left[code];
    const unsigned r = w.right[code];
    const unsigned ll = w.length[l];
    const unsigned lr = w.length[r];
    // Before the careful road runs, a length is 1, 0 or a sum: no value is marked cyclic yet.
    if (ll == 0 || lr == 0) break;
    const unsigned sum = ll + lr;
    const std::uint16_t total = sum > kTooLong ? kTooLong : static_cast<std::uint16_t>(sum);
    if (total <= kRow) JoinRows(w.laid_out[code], w.laid_out[l], w.laid_out[r], ll);
    w.length[code] = total;
  }
  return c;
}
#else
bool HasWholeRows() noexcept {
  return false;
}
#endif
}  // namespace

struct BlockExpander::Work {
  // The expansion of every value of up to kShort bytes (kRow with whole rows), a literal's being
  // itself. First, so that a value's row lies at 64 times the value from the start.
  alignas(64) std::uint8_t laid_out[256][kRow];
  std::uint8_t left[256];
  std::uint8_t right[256];
  std::uint16_t length[256];  // 1 for a literal, 0 for a code not yet resolved
  std::uint8_t codes[256];    // the pair codes of the block, in table order
  // How many of codes are set up as codes: every other value has a literal's length and row
  // (left and right are read for codes only). A block puts back only these, not all 256.
  unsigned set_up;
  std::uint8_t pending[512];  // codes waiting to be expanded, for the long ones
  alignas(64) std::uint8_t output[kOutputArea];
};

std::size_t BlockExpander::WorkBytes() noexcept {
  return sizeof(Work) + alignof(Work);
}

BlockExpander::BlockExpander(std::span<std::uint8_t> work) noexcept {
  void* p = work.data();
  std::size_t space = work.size();
  work_ = static_cast<Work*>(std::align(alignof(Work), sizeof(Work), p, space));
  if (work_ == nullptr) return;
  for (unsigned v = 0; v < 256; ++v) {
    work_->length[v] = 1;
    work_->laid_out[v][0] = static_cast<std::uint8_t>(v);
  }
  work_->set_up = 0;
}

BlockResult BlockExpander::Expand(std::span<const std::uint8_t> input) noexcept {
  return Read(input, true);
}

BlockResult BlockExpander::Measure(std::span<const std::uint8_t> input) noexcept {
  return Read(input, false);
}

// The expansion length of a value, laying out short ones. Depth is bounded by the 256 values:
// each level holds a different value marked as on the path.
std::uint16_t BlockExpander::Resolve(unsigned v, unsigned depth, bool whole_rows) noexcept {
  Work& w = *work_;
  if (w.length[v] != 0) return w.length[v];
  if (depth > 256) return kCyclic;
  w.length[v] = kCyclic;  // on the path: meeting it again is a cycle
  const unsigned l = w.left[v];
  const unsigned r = w.right[v];
  const std::uint16_t ll = Resolve(l, depth + 1, whole_rows);
  const std::uint16_t lr = ll == kCyclic ? kCyclic : Resolve(r, depth + 1, whole_rows);
  return Combine(v, ll, lr, whole_rows);
}

// Sets and answers the length of code v from the lengths of its halves, laying it out when
// short.
std::uint16_t BlockExpander::Combine(unsigned v, std::uint16_t ll, std::uint16_t lr,
                                     bool whole_rows) noexcept {
  Work& w = *work_;
  std::uint16_t total = kCyclic;
  if (ll != kCyclic && lr != kCyclic) {
    const unsigned sum = static_cast<unsigned>(ll) + lr;
    total = sum > kTooLong ? kTooLong : static_cast<std::uint16_t>(sum);
#ifdef ORB_EXPAND_X86
    if (whole_rows) {
      if (total <= kRow) JoinRows(w.laid_out[v], w.laid_out[w.left[v]], w.laid_out[w.right[v]], ll);
      w.length[v] = total;
      return total;
    }
#endif
    if (total <= kShort) {
      std::memcpy(w.laid_out[v], w.laid_out[w.left[v]], kShort);
      std::memcpy(w.laid_out[v] + ll, w.laid_out[w.right[v]], kShort);
    }
  }
  w.length[v] = total;
  return total;
}

namespace {
// The table of a block without codes: 127 literals, explicit 127, 127 literals, explicit 255.
constexpr std::uint8_t kPlainTable[4] = {0xFE, 0x7F, 0xFE, 0xFF};
constexpr std::size_t kFailed = ~std::size_t{0};

std::size_t DataLength(const std::uint8_t* at) noexcept {
  return (static_cast<std::size_t>(at[0]) << 8) | at[1];
}
}  // namespace

// Where a block's data lies and how many codes its table made.
struct BlockExpander::Table {
  std::size_t data_at = 0;
  std::size_t count = 0;
  unsigned code_count = 0;
};

namespace {
// The groups of a pair table from in[i], up to the last value; answers kComplete there. Each
// value takes at most three bytes of a table (kMaxPairTable), so a table with that much input
// after it needs no check of the end (kChecked false).
template <bool kChecked, class Work>
[[gnu::always_inline]] inline BlockStatus ReadGroups(Work& w, const std::uint8_t* in, std::size_t n,
                                                     std::size_t& at, unsigned& code_count,
                                                     bool& initialised) noexcept {
  std::size_t i = at;
  unsigned v = 0;
  BlockStatus status = BlockStatus::kComplete;
  while (true) {
    if (kChecked && i >= n) {
      status = BlockStatus::kTruncated;
      break;
    }
    unsigned k = in[i++];
    if (k > 127) {
      v += k - 127;
      k = 0;
      if (v == 256) break;
      if (v > 256) {
        status = BlockStatus::kMalformed;
        break;
      }
    }
    if (v + k + 1 > 256) {
      status = BlockStatus::kMalformed;
      break;
    }
    for (unsigned e = 0; e <= k; ++e, ++v) {
      if (kChecked && i >= n) {
        at = i;
        return BlockStatus::kTruncated;
      }
      const std::uint8_t l = in[i++];
      if (l == v) continue;  // an explicit literal
      if (kChecked && i >= n) {
        at = i;
        return BlockStatus::kTruncated;
      }
      if (!initialised) {
        for (unsigned x = 0; x < w.set_up; ++x) {
          const unsigned c = w.codes[x];
          w.length[c] = 1;
          w.laid_out[c][0] = static_cast<std::uint8_t>(c);
        }
        initialised = true;
      }
      w.left[v] = l;
      w.right[v] = in[i++];
      w.length[v] = 0;
      w.codes[code_count++] = static_cast<std::uint8_t>(v);
    }
    if (v == 256) break;
  }
  at = i;
  return status;
}
}  // namespace

// Parses the pair table and the data length of the block at in; on kComplete the whole block is
// there. The code tables are set up only once a code appears: most blocks of incompressible data
// have none.
BlockStatus BlockExpander::ReadTable(const std::uint8_t* in, std::size_t n, Table& table) noexcept {
  Work& w = *work_;
  std::size_t i = 0;
  unsigned code_count = 0;
  bool initialised = false;
  const BlockStatus groups = n >= kMaxPairTable
                                 ? ReadGroups<false>(w, in, n, i, code_count, initialised)
                                 : ReadGroups<true>(w, in, n, i, code_count, initialised);
  // However the table ended, the next block that has codes puts back those set up here.
  if (initialised) w.set_up = code_count;
  if (groups != BlockStatus::kComplete) return groups;

  if (n - i < 2) return BlockStatus::kTruncated;
  const std::size_t count = DataLength(in + i);
  i += 2;
  if (count > kMaxBlockInput) return BlockStatus::kMalformed;
  if (n - i < count) return BlockStatus::kTruncated;
  table = {i, count, code_count};
  return BlockStatus::kComplete;
}

// Gives every code of the table its length, laying out the short ones.
void BlockExpander::LayOut(unsigned code_count, bool whole_rows) noexcept {
  Work& w = *work_;
  unsigned c = code_count;
#ifdef ORB_EXPAND_X86
  if (whole_rows) c = LayOutWholeRows(w, c);
#endif
  // A compressor hands codes out from 255 downward, each made of values that exist already, so
  // in descending order every half is known by the time its code is; anything else takes the
  // careful road.
  while (c-- > 0) {
    const unsigned code = w.codes[c];
    const std::uint16_t ll = w.length[w.left[code]];
    const std::uint16_t lr = w.length[w.right[code]];
    if (ll == 0 || lr == 0) {
      Resolve(code, 0, whole_rows);
    } else {
      Combine(code, ll, lr, whole_rows);
    }
  }
}

namespace {
// Expands count data bytes of a laid-out table into the output area. Answers the bytes made, or
// kFailed for a cyclic code or an expansion longer than the largest block. Written once and
// compiled twice, for the base instruction set and for AVX2, where a whole slot is one move.
// A whole slot, in the base instruction set's moves.
struct BaseSlots {
  static constexpr std::size_t kLimit = kShort;
  static constexpr bool kFours = false;
  static void Copy(std::uint8_t* to, const std::uint8_t* from) noexcept {
    std::memcpy(to, from, kShort);
  }
  static void CopyValue(std::uint8_t* to, const std::uint8_t* from, std::size_t) noexcept {
    Copy(to, from);
  }
};

// A whole slot as one vector, for a caller compiled for AVX2: one 32-byte move.
struct WideSlots {
  static constexpr std::size_t kLimit = kShort;
  static constexpr bool kFours = false;
  typedef std::uint8_t Slot __attribute__((vector_size(kShort), aligned(1), may_alias));
  static void Copy(std::uint8_t* to, const std::uint8_t* from) noexcept {
    *reinterpret_cast<Slot*>(to) = *reinterpret_cast<const Slot*>(from);
  }
  static void CopyValue(std::uint8_t* to, const std::uint8_t* from, std::size_t) noexcept {
    Copy(to, from);
  }
};

#ifdef ORB_EXPAND_X86
// With whole rows a slot is a row: one 64-byte move, for a caller compiled for AVX-512.
struct RowSlots {
  static constexpr std::size_t kLimit = kRow;
  // Values taken four at a time (see ExpandSlots).
  static constexpr bool kFours = true;
  typedef std::uint8_t Slot __attribute__((vector_size(kRow), aligned(1), may_alias));
  typedef std::uint8_t Half __attribute__((vector_size(kShort), aligned(1), may_alias));
  static void Copy(std::uint8_t* to, const std::uint8_t* from) noexcept {
    *reinterpret_cast<Slot*>(to) = *reinterpret_cast<const Slot*>(from);
  }
  static void CopyHalf(std::uint8_t* to, const std::uint8_t* from) noexcept {
    *reinterpret_cast<Half*>(to) = *reinterpret_cast<const Half*>(from);
  }
  static void CopyValue(std::uint8_t* to, const std::uint8_t* from, std::size_t len) noexcept {
    if (len <= kShort) {
      CopyHalf(to, from);
    } else {
      Copy(to, from);
    }
  }
};
#endif

template <class Slots, class Work>
[[gnu::always_inline]] inline std::size_t ExpandSlots(Work& w, const std::uint8_t* data,
                                                      std::size_t count) noexcept {
  std::uint8_t* o = w.output;
  const std::uint8_t* const end = w.output + kMaxBlockInput;
  std::size_t d = 0;
  while (d < count) {
    // Before a group the output is within the largest block; each short value adds at most
    // kLimit bytes and writes kLimit, which the area's extra room takes.
    if (o > end) return kFailed;
    const std::size_t stop = count - d < kGroup ? count : d + kGroup;
    for (; d < stop; ++d) {
      if constexpr (Slots::kFours) {
        // Four values at a time while all four are laid out: one test of their lengths and four
        // copies, where one at a time takes a test and a branch on the copy's width for each
        // (most values of text and headers are short). Copies of half a row when all four fit
        // in one: fewer stores that cross a line.
        while (stop - d >= 4) {
          const unsigned a = data[d];
          const unsigned b = data[d + 1];
          const unsigned c = data[d + 2];
          const unsigned e = data[d + 3];
          const unsigned la = w.length[a];
          const unsigned lb = w.length[b];
          const unsigned lc = w.length[c];
          const unsigned le = w.length[e];
          const unsigned any = la | lb | lc | le;
          if ((any & ~(kShort - 1)) == 0) {
            Slots::CopyHalf(o, w.laid_out[a]);
            Slots::CopyHalf(o + la, w.laid_out[b]);
            Slots::CopyHalf(o + la + lb, w.laid_out[c]);
            Slots::CopyHalf(o + la + lb + lc, w.laid_out[e]);
          } else if ((any & ~(kRow - 1)) == 0) {
            Slots::Copy(o, w.laid_out[a]);
            Slots::Copy(o + la, w.laid_out[b]);
            Slots::Copy(o + la + lb, w.laid_out[c]);
            Slots::Copy(o + la + lb + lc, w.laid_out[e]);
          } else {
            break;  // one of them is long (or cyclic): it goes alone
          }
          o += la + lb + lc + le;
          d += 4;
        }
        if (d == stop) break;
      }
      const unsigned first = data[d];
      const std::uint16_t len = w.length[first];
      if (len <= Slots::kLimit) {
        // Literals are laid out too, so every short value is one copy of a whole slot.
        Slots::CopyValue(o, w.laid_out[first], len);
        o += len;
        continue;
      }
      if (o > end || len > static_cast<std::size_t>(end - o)) return kFailed;  // cyclic, long
      // A long code: its halves in order, left before right, down to laid-out pieces. The
      // stack stays below one entry per value plus one, since lengths shrink along every path.
      std::size_t top = 0;
      w.pending[top++] = static_cast<std::uint8_t>(first);
      while (top > 0) {
        const unsigned c = w.pending[--top];
        const std::uint16_t lc = w.length[c];
        if (lc <= Slots::kLimit) {
          Slots::Copy(o, w.laid_out[c]);
          o += lc;
        } else {
          w.pending[top++] = w.right[c];
          w.pending[top++] = w.left[c];
        }
      }
    }
  }
  if (o > end) return kFailed;
  return static_cast<std::size_t>(o - w.output);
}

template <class Work>
std::size_t ExpandSlotsBase(Work& w, const std::uint8_t* data, std::size_t count) noexcept {
  return ExpandSlots<BaseSlots>(w, data, count);
}

#ifdef ORB_EXPAND_X86
template <class Work>
__attribute__((target("avx2"))) std::size_t ExpandSlotsAvx2(Work& w, const std::uint8_t* data,
                                                            std::size_t count) noexcept {
  return ExpandSlots<WideSlots>(w, data, count);
}

template <class Work>
ORB_EXPAND_WHOLE_ROWS std::size_t ExpandSlotsRows(Work& w, const std::uint8_t* data,
                                                  std::size_t count) noexcept {
  return ExpandSlots<RowSlots>(w, data, count);
}
#endif
}  // namespace

std::size_t BlockExpander::ExpandData(const std::uint8_t* data, std::size_t count,
                                      bool whole_rows) noexcept {
#ifdef ORB_EXPAND_X86
  if (whole_rows) return ExpandSlotsRows(*work_, data, count);
  if (frame::CpuHas(frame::cpu::kAvx2)) return ExpandSlotsAvx2(*work_, data, count);
#endif
  return ExpandSlotsBase(*work_, data, count);
}

BlockResult BlockExpander::Read(std::span<const std::uint8_t> input, bool expand) noexcept {
  Work& w = *work_;
  const std::uint8_t* const in = input.data();
  const std::size_t n = input.size();
  constexpr BlockResult kMalformed{BlockStatus::kMalformed, 0, 0, nullptr};
  constexpr BlockResult kTruncated{BlockStatus::kTruncated, 0, 0, nullptr};

  // Most blocks of incompressible data have no codes at all: their table is taken here in one
  // comparison.
  if (n >= 6 && std::memcmp(in, kPlainTable, sizeof kPlainTable) == 0) {
    const std::size_t count = DataLength(in + 4);
    if (count > kMaxBlockInput) return kMalformed;
    if (n - 6 < count) return kTruncated;
    return {BlockStatus::kComplete, 6 + count, count, in + 6};
  }
  Table table;
  const BlockStatus status = ReadTable(in, n, table);
  if (status != BlockStatus::kComplete) return {status, 0, 0, nullptr};
  const std::uint8_t* const data = in + table.data_at;
  const std::size_t count = table.count;
  const std::size_t consumed = table.data_at + count;
  if (table.code_count == 0) return {BlockStatus::kComplete, consumed, count, data};

  const bool whole_rows = HasWholeRows();
  LayOut(table.code_count, whole_rows);
  if (!expand) {
    std::size_t total = 0;
    for (std::size_t d = 0; d < count; ++d) {
      const std::uint16_t len = w.length[data[d]];
      if (len > kMaxBlockInput) return kMalformed;
      total += len;
    }
    if (total > kMaxBlockInput) return kMalformed;
    return {BlockStatus::kComplete, consumed, total, nullptr};
  }
  const std::size_t made = ExpandData(data, count, whole_rows);
  if (made == kFailed) return kMalformed;
  return {BlockStatus::kComplete, consumed, made, w.output};
}

namespace {
// A run of blocks without codes, far from both ends (every block up to the largest fits in
// what is left of both areas): answers where the run stops, at the first block that has codes
// or says it is longer than a block. Written once for the C library's copy and once with
// 64-byte moves, the last one ending on the block's last byte, so nothing past it is written.
template <class Move>
[[gnu::always_inline]] inline const std::uint8_t* CopyPlainBlocks(const std::uint8_t* p,
                                                                  const std::uint8_t* p_stop,
                                                                  std::uint8_t*& q,
                                                                  std::uint8_t* q_stop) noexcept {
  std::uint8_t* o = q;
  while (p <= p_stop && o <= q_stop && std::memcmp(p, kPlainTable, 4) == 0) {
    const std::size_t count = DataLength(p + 4);
    if (count > kMaxBlockInput) break;  // malformed: the careful road says so
    Move::Copy(o, p + 6, count);
    o += count;
    p += 6 + count;
  }
  q = o;
  return p;
}

struct LibraryMove {
  static void Copy(std::uint8_t* to, const std::uint8_t* from, std::size_t n) noexcept {
    std::memcpy(to, from, n);
  }
};

const std::uint8_t* CopyPlainBlocksBase(const std::uint8_t* p, const std::uint8_t* p_stop,
                                        std::uint8_t*& q, std::uint8_t* q_stop) noexcept {
  return CopyPlainBlocks<LibraryMove>(p, p_stop, q, q_stop);
}

#ifdef ORB_EXPAND_X86
#define ORB_EXPAND_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,bmi2")))

// Blocks of random data are some 390 bytes: the C library's copy of that size spends more on
// its head and tail than whole-line moves do (about a tenth of the run on such data).
struct LineMove {
  ORB_EXPAND_AVX512 static void Copy(std::uint8_t* to, const std::uint8_t* from,
                                     std::size_t n) noexcept {
    if (n < 64) {
      const __mmask64 m = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
      _mm512_mask_storeu_epi8(to, m, _mm512_maskz_loadu_epi8(m, from));
      return;
    }
    std::size_t i = 0;
    for (; i + 64 < n; i += 64) _mm512_storeu_si512(to + i, _mm512_loadu_si512(from + i));
    _mm512_storeu_si512(to + n - 64, _mm512_loadu_si512(from + n - 64));
  }
};

ORB_EXPAND_AVX512 const std::uint8_t* CopyPlainBlocksAvx512(const std::uint8_t* p,
                                                            const std::uint8_t* p_stop,
                                                            std::uint8_t*& q,
                                                            std::uint8_t* q_stop) noexcept {
  return CopyPlainBlocks<LineMove>(p, p_stop, q, q_stop);
}
#endif
}  // namespace

RunResult BlockExpander::ExpandRun(std::span<const std::uint8_t> input,
                                   std::span<std::uint8_t> out) noexcept {
  Work& w = *work_;
  const std::uint8_t* const in = input.data();
  const std::size_t n = input.size();
  std::uint8_t* const o = out.data();
  const std::size_t room = out.size();
  std::size_t at = 0;
  std::size_t made = 0;
  BlockStatus status = BlockStatus::kComplete;
  const bool whole_rows = HasWholeRows();
#ifdef ORB_EXPAND_X86
  const bool lines = frame::CpuHas(frame::cpu::kAvx2 | frame::cpu::kAvx512 | frame::cpu::kBmi2);
#endif
  while (at < n) {
    // Blocks without codes, the whole of incompressible data, cost a comparison and a copy.
    // Far from the ends of both areas the largest block fits whatever its length says, so a
    // run of them needs no other check.
    if (n - at >= 6 + kMaxBlockInput && room - made >= kMaxBlockInput) {
      std::uint8_t* q = o + made;
      const std::uint8_t* const p_stop = in + (n - (6 + kMaxBlockInput));
      std::uint8_t* const q_stop = o + (room - kMaxBlockInput);
#ifdef ORB_EXPAND_X86
      const std::uint8_t* const p = lines ? CopyPlainBlocksAvx512(in + at, p_stop, q, q_stop)
                                          : CopyPlainBlocksBase(in + at, p_stop, q, q_stop);
#else
      const std::uint8_t* const p = CopyPlainBlocksBase(in + at, p_stop, q, q_stop);
#endif
      at = static_cast<std::size_t>(p - in);
      made = static_cast<std::size_t>(q - o);
      if (at == n) break;
    }
    const std::uint8_t* const block = in + at;
    const std::size_t left = n - at;
    if (left >= 6 && std::memcmp(block, kPlainTable, sizeof kPlainTable) == 0) {
      const std::size_t count = DataLength(block + 4);
      if (count > kMaxBlockInput) {
        status = BlockStatus::kMalformed;
        break;
      }
      if (left - 6 < count) {
        status = BlockStatus::kTruncated;
        break;
      }
      if (count > room - made) break;
      std::memcpy(o + made, block + 6, count);
      made += count;
      at += 6 + count;
      continue;
    }
    Table table;
    status = ReadTable(block, left, table);
    if (status != BlockStatus::kComplete) break;
    const std::uint8_t* const data = block + table.data_at;
    std::size_t produced = table.count;
    if (table.code_count == 0) {
      if (produced > room - made) break;
      std::memcpy(o + made, data, produced);
    } else {
      // Laid out in the work area first: the many overlapping whole-slot stores of an
      // expansion stay in the nearest cache, and the block goes out in one copy.
      LayOut(table.code_count, whole_rows);
      produced = ExpandData(data, table.count, whole_rows);
      if (produced == kFailed) {
        status = BlockStatus::kMalformed;
        break;
      }
      if (produced > room - made) break;
      std::memcpy(o + made, w.output, produced);
    }
    made += produced;
    at += table.data_at + table.count;
  }
  return {status, at, made};
}

}  // namespace orbeline::integrity::bpe
