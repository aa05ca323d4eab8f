// The audio decoder's inner loops. Included twice by decoder.cpp: once as plain x86-64 (or whatever
// the target is) and once with the BMI2 shift instructions, which the decoder picks at run time
// where the processor has them (three-operand shifts by a register: a fifth fewer instructions per
// code). Deliberately no include guard; the includer opens the namespace.
//
// Needs from the includer: kRecordingBlockBytes, kPairBits, kMaxCodeBits, kMaxDecodedBlockBytes, kCodeExcess,
// <cstring>, <algorithm> and, with SSE2, <emmintrin.h>.

// The block's 32-bit little-endian words in stream byte order (most significant bit first).
void toStreamOrder(const std::uint8_t* data, std::uint8_t* be) {
#if defined(__SSE2__)
  for (int i = 0; i < kRecordingBlockBytes; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);   // swap the 16-bit halves
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));  // swap the bytes of each half
    _mm_store_si128(reinterpret_cast<__m128i*>(be + i), v);
  }
#else
  for (int i = 0; i < kRecordingBlockBytes; i += 4) {
    std::uint32_t w;
    std::memcpy(&w, data + i, 4);
    w = __builtin_bswap32(w);
    std::memcpy(be + i, &w, 4);
  }
#endif
}

// Bit reader over one sub-block in stream byte order. After refill() at least 56 bits are in `buf`,
// enough for one code of at most 37. The refill's load address depends only on the count before
// the previous code, so the load overlaps decoding instead of sitting in the dependency chain.
// Invariant: 8 * ptr == stream position of buf's top bit + cnt.
struct BitReader {
  const std::uint8_t* ptr;
  std::uint64_t buf = 0;
  std::uint32_t cnt = 0;

  void refill() {
    std::uint64_t x;
    std::memcpy(&x, ptr, 8);
    buf |= __builtin_bswap64(x) >> cnt;
    ptr += (63 - cnt) >> 3;
    cnt |= 56;
  }
  // One value code: returns the difference.
  std::uint32_t code() {
    refill();
    // Bit 63 is the sign s, 62..58 the width w, then n = 31 - w low bits m. Shifted down
    // arithmetically by 27 + w, the top 6 + n bits read -s * 2^(n + 5) + w * 2^n + m; the table
    // takes away what sign and width add beyond the difference -s * 2^n + m.
    const std::uint32_t h = std::uint32_t(buf >> 58);
    const std::uint32_t w = h & 31u;
    const std::uint32_t d = std::uint32_t(std::int64_t(buf) >> (27 + w)) - kCodeExcess[h];
    const std::uint32_t len = kMaxCodeBits - w;
    buf <<= len;
    cnt -= len;
    return d;
  }
};

// Room after the stream-order copy for the reader's last loads (at most 8 bytes past a sub-block's
// end + 8).
constexpr int kReadSlack = 16;

// One sub-block being decoded: reader, accumulators, output position. The sub-block's end is kept as
// the last reader state at which a pair may still begin, so no separate bit count is needed.
template <int SampleBytes, bool Swap>
struct Lane {
  BitReader r;
  std::uint8_t* o;
  // 8 * ptr - cnt is the stream position of the next code; a pair begins while 74 bits remain.
  std::uintptr_t last;
  std::uint32_t a = 0, b = 0;

  Lane(const std::uint8_t* start, std::uint32_t subBytes, std::uint8_t* out)
      : r{start}, o(out), last(8 * reinterpret_cast<std::uintptr_t>(start) + 8 * subBytes - kPairBits) {}

  bool more() const { return 8 * reinterpret_cast<std::uintptr_t>(r.ptr) - r.cnt <= last; }
  void pair() {
    a += r.code();
    b += r.code();
    const std::uint32_t left = Swap ? a : b;
    const std::uint32_t right = Swap ? b : a;
    if constexpr (SampleBytes == 3) {
      // The accumulator's low 18 bits become the top of a 24-bit sample. Two 4-byte stores, the
      // second overwriting the first one's spare byte; the next frame overwrites the second's.
      const std::uint32_t l = left << 6, r = right << 6;
      std::memcpy(o, &l, 4);
      std::memcpy(o + 3, &r, 4);
      o += 6;
    } else {
      std::memcpy(o, &left, 4);
      std::memcpy(o + 4, &right, 4);
      o += 8;
    }
  }
};

// Sub-blocks are independent, and each code waits for the one before it, so two sub-blocks are
// decoded side by side to keep the processor busy: sub-blocks 2k and 2k + 1 of the run, the second
// one's frames through a small side buffer to keep their order. `be` holds `units` sub-blocks in
// stream order, followed by kReadSlack readable bytes.
template <int SampleBytes, bool Swap>
std::uint8_t* decodeUnits(const std::uint8_t* be, std::size_t units, std::uint32_t subBytes, std::uint8_t* o) {
  // A sub-block of 4096 bytes decodes to at most kMaxDecodedBlockBytes, + 8 for the last store.
  std::uint8_t side[kMaxDecodedBlockBytes + 8];
  std::size_t u = 0;
  for (; u + 2 <= units; u += 2) {
    Lane<SampleBytes, Swap> l0(be + u * subBytes, subBytes, o), l1(be + (u + 1) * subBytes, subBytes, side);
    while (l0.more() && l1.more()) {
      l0.pair();
      l1.pair();
    }
    while (l0.more()) l0.pair();
    while (l1.more()) l1.pair();
    const std::size_t n1 = std::size_t(l1.o - side);
    std::memcpy(l0.o, side, n1);
    o = l0.o + n1;
  }
  if (u < units) {
    Lane<SampleBytes, Swap> l(be + u * subBytes, subBytes, o);
    while (l.more()) l.pair();
    o = l.o;
  }
  return o;
}

// Blocks two at a time: their stream-order copy, then all their sub-blocks in pairs.
template <int SubBlocks, int SampleBytes, bool Swap>
std::size_t decodeBlocks(const std::uint8_t* data, std::size_t count, std::uint8_t* out) {
  constexpr std::uint32_t subBytes = kRecordingBlockBytes / SubBlocks;
  alignas(16) std::uint8_t be[2 * kRecordingBlockBytes + kReadSlack];
  std::memset(be + 2 * kRecordingBlockBytes, 0, kReadSlack);
  std::uint8_t* o = out;
  for (std::size_t i = 0; i < count; i += 2) {
    const std::size_t n = std::min<std::size_t>(2, count - i);
    toStreamOrder(data + i * kRecordingBlockBytes, be);
    if (n == 2)
      toStreamOrder(data + (i + 1) * kRecordingBlockBytes, be + kRecordingBlockBytes);
    else
      std::memset(be + kRecordingBlockBytes, 0, kReadSlack);  // the lone block's slack
    o = decodeUnits<SampleBytes, Swap>(be, n * SubBlocks, subBytes, o);
  }
  return std::size_t(o - out);
}

using BlockDecoder = std::size_t (*)(const std::uint8_t*, std::size_t, std::uint8_t*);

template <int SubBlocks, int SampleBytes>
BlockDecoder pickSwap(bool swap) {
  return swap ? decodeBlocks<SubBlocks, SampleBytes, true> : decodeBlocks<SubBlocks, SampleBytes, false>;
}

template <int SubBlocks>
BlockDecoder pickWidth(int sampleBytes, bool swap) {
  return sampleBytes == 3 ? pickSwap<SubBlocks, 3>(swap) : pickSwap<SubBlocks, 4>(swap);
}

inline BlockDecoder pickLayout(int subBlocks, int sampleBytes, bool swap) {
  switch (subBlocks) {
    case 16:
      return pickWidth<16>(sampleBytes, swap);
    case 2:
      return pickWidth<2>(sampleBytes, swap);
    default:
      return pickWidth<1>(sampleBytes, swap);
  }
}
