/*
 * Keeps a small map of which cells of a buffer hold colour, and in which channel, built from a
 * recorded list of fills and silhouette copies. begin empties the list, fill and copyOpaque cut
 * each shape to the buffer and append it, and nothing is drawn until the list is replayed in
 * order, so a later shape covers an earlier one. writeRows replays it into one byte per cell plus
 * a 16-column bit summary; writeBits replays it into bit planes of a BitWindow and widens them
 * sideways. The byte cells outlive a list, so each row remembers the columns to clear before the
 * next one is written.
 */
#include "runtime/render/detail/ChannelMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::detail {

namespace {

// The channel of a pixel's colour, its red, green and blue under the masks.
int channelOfPixel(Uint32 v, const Uint32 masks[3]) {
    Uint8 rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Uint32 mask = masks[i];
        if (!mask) continue;
        // A zero mask was skipped above, so this search for the lowest set bit ends. With a mask
        // of 0xff0000, `at` stops at 16 and 0xffff0000 gives 255.
        int at = 0;
        while (!((mask >> at) & 1u)) ++at;
        rgb[i] = static_cast<Uint8>(((v & mask) >> at) & 0xffu);
    }
    return static_cast<int>(ChannelMap::channelOf(rgb[0], rgb[1], rgb[2]));
}

// The silhouette's bits, from its pixels' alpha (opaque: not 0); its channel from the colour
// of the first opaque one.
void makeBits(SilhouetteBits& bits, const BandImage& img, int alphaShift, const Uint32 masks[3]) {
    bits.wordsPerRow = (img.w + 63) / 64;
    // One zero word on either side of each row: bitRows starts as early as word -1 and reads one
    // word past the last it needs. An image 70 wide takes 2 words, so a pitch of 4.
    const size_t pitch = static_cast<size_t>(bits.wordsPerRow) + 2;
    bits.words.assign(pitch * static_cast<size_t>(img.h), 0);
    bool found = false;
    for (int y = 0; y < img.h; ++y) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img.pixels) + static_cast<size_t>(y) * img.pitch);
        std::uint64_t* row = &bits.words[pitch * static_cast<size_t>(y) + 1];
        for (int x = 0; x < img.w; ++x) {
            if (!((p[x] >> alphaShift) & 0xffu)) continue;
            row[x >> 6] |= std::uint64_t(1) << (x & 63);
            // One channel stands for the whole image, whatever the later pixels hold. With no
            // opaque pixel the channel is not set here, which does no harm as no bit is set to use
            // it.
            if (!found) bits.channel = static_cast<unsigned char>(channelOfPixel(p[x], masks)), found = true;
        }
    }
    bits.made = true;
}

// Bits a .. b - 1 of a word (0 <= a < b <= 64).
inline std::uint64_t spanOf(int a, int b) {
    // A shift by 64 is undefined, hence the separate case for a full word. spanOf(60, 64) gives
    // the top four bits, spanOf(0, 2) the lowest two.
    const std::uint64_t upTo = b >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << b) - 1;
    return upTo & ~((std::uint64_t(1) << a) - 1);
}

}  // namespace

// Starts a new list. With the size unchanged the cells still hold the last list's picture, and the
// dirty spans still say where; writeRows clears them from that. Only a new size allocates again,
// and its cells are all 0, so its dirty spans start empty (low end w, high end -1).
void ChannelMap::begin(int w, int h) {
    w = std::max(1, w), h = std::max(1, h);
    if (w != w_ || h != h_) {
        w_ = w, h_ = h;
        // A margin of kReach cells lies around the buffer, with 16 more per row so that a 16-byte
        // load starting at a column inside the buffer stays within the row. Shapes are cut to the
        // buffer, so they leave the margin at 0.
        pitch_ = w + 2 * kReach + 16;
        cells_.assign(static_cast<size_t>(pitch_) * (h + 2 * kReach), 0);
        blockPitch_ = (w + 15) / 16 + 2 * kBlockPad;
        blocks_.assign(static_cast<size_t>(blockPitch_) * h, 0);
        dirtyLo_.assign(static_cast<size_t>(h), w);
        dirtyHi_.assign(static_cast<size_t>(h), -1);
    }
    ++generation_;
    bitsReady_ = true;
    lo_.assign(static_cast<size_t>(h), w);
    hi_.assign(static_cast<size_t>(h), -1);
    shapes_.clear();
    any_ = false;
}

// Finds the columns each row may have coloured, from the shapes' rectangles alone. A span can be
// wider than the cells really set, as clear texels and later erasing fills do not narrow it; a row
// without colour keeps lo > hi.
void ChannelMap::spansOf(int y0, int y1) {
    for (int y = y0; y < y1; ++y) lo_[static_cast<size_t>(y)] = w_, hi_[static_cast<size_t>(y)] = -1;
    for (const Shape& s : shapes_) {
        if (!s.colours) continue;
        const int a = std::max(y0, s.dst.y), b = std::min(y1, s.dst.y + s.dst.h);
        for (int y = a; y < b; ++y) {
            lo_[static_cast<size_t>(y)] = std::min(lo_[static_cast<size_t>(y)], s.dst.x);
            hi_[static_cast<size_t>(y)] = std::max(hi_[static_cast<size_t>(y)], s.dst.x + s.dst.w - 1);
        }
    }
}

// Makes the next writeRows clear this rectangle, whatever has been put in its cells by then. The
// current list is written first, which clears the old dirty columns; replacing their spans before
// that would leave stale cells behind. An x1 at or below x0 gives an empty span.
void ChannelMap::claim(int x0, int y0, int x1, int y1) {
    writeRows(0, h_);
    x0 = std::clamp(x0, 0, w_), x1 = std::clamp(x1, x0, w_);
    y0 = std::clamp(y0, 0, h_), y1 = std::clamp(y1, y0, h_);
    for (int y = y0; y < y1; ++y) dirtyLo_[static_cast<size_t>(y)] = x0, dirtyHi_[static_cast<size_t>(y)] = x1 - 1;
}

// Trims dst in place to the buffer and the clip; false when nothing is left, and the shape is then
// not recorded.
bool ChannelMap::cut(SDL_Rect& dst, const SDL_Rect* clip) const {
    SDL_Rect whole{0, 0, w_, h_};
    if (clip && !SDL_IntersectRect(&whole, clip, &whole)) return false;
    return SDL_IntersectRect(&dst, &whole, &dst) == SDL_TRUE;
}

void ChannelMap::fill(const SDL_Rect& dst, unsigned char channel, const SDL_Rect* clip) {
    Shape s;
    s.dst = dst;
    s.fill = channel;
    if (!cut(s.dst, clip)) return;
    // A fill of channel 0 is still recorded, since it erases what lies under it, but it adds no
    // colour and so does not widen any span.
    if (channel) s.colours = true, any_ = true;
    shapes_.push_back(s);
}

// Returns false only for an image or a stretch not taken here; a copy clipped away entirely
// returns true with nothing recorded. The image's pixels and `bits` are kept by pointer, so both
// must stay valid and unchanged until the list has been replayed for the last time.
bool ChannelMap::copyOpaque(const BandImage& img, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* clip,
                            SilhouetteBits* bits) {
    // Null pixels must be turned away here: in a recorded shape they are what marks a fill.
    if (!img.pixels || SDL_BYTESPERPIXEL(img.format) != 4 || src.w != dst.w || src.h != dst.h) return false;
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    if (!SDL_PixelFormatEnumToMasks(img.format, &bpp, &rm, &gm, &bm, &am) || bpp != 32) return false;
    int shift = 0;
    while (shift < 32 && ((am >> shift) & 0xffu) != 0xffu) shift += 8;
    // The alpha must be exactly one whole byte of the pixel. A mask of 0xff000000 stops at shift
    // 24; a format without alpha runs to 32 and is refused before the mask is shifted by that
    // much.
    if (shift >= 32 || (am >> shift) != 0xffu) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return false;
    // As a blit clips: the destination cut to the buffer and the clip, the source moved with it.
    Shape s;
    s.dst = dst;
    if (!cut(s.dst, clip)) return true;
    s.img = img;
    // If dst.x is -5 and the cut moves it to 0, the source starts 5 columns further in, so the
    // visible texels keep their places.
    s.sx = src.x + (s.dst.x - dst.x), s.sy = src.y + (s.dst.y - dst.y);
    s.alphaShift = shift;
    s.masks[0] = rm, s.masks[1] = gm, s.masks[2] = bm;
    // Made once from the whole image, not just from src, so the same bits serve copies of other
    // parts of it. They are not made again while `made` is set, even if the pixels differ.
    if (bits && !bits->made) makeBits(*bits, img, shift, s.masks);
    s.bits = bits;
    // One copy without bits makes the whole list unfit for writeBits, because bitRows reads s.bits
    // without checking it.
    if (!bits) bitsReady_ = false;
    s.colours = true;
    any_ = true;
    shapes_.push_back(s);
    return true;
}

// Clears what the rows held, replays the list over them, then sums them up in blocks. It changes
// only the entries of the rows y0 .. y1 - 1, so separate row ranges can be written independently,
// and writing the same rows twice gives the same cells.
void ChannelMap::writeRows(int y0, int y1) {
    y0 = std::max(0, y0), y1 = std::min(h_, y1);
    spansOf(y0, y1);
    for (int y = y0; y < y1; ++y) {
        const int lo = dirtyLo_[static_cast<size_t>(y)], hi = dirtyHi_[static_cast<size_t>(y)];
        // The old span has to be cleared before the next two lines replace it with the one this
        // list is about to write.
        if (lo <= hi) std::memset(row(y) + lo, 0, static_cast<size_t>(hi - lo + 1));
        dirtyLo_[static_cast<size_t>(y)] = lo_[static_cast<size_t>(y)];
        dirtyHi_[static_cast<size_t>(y)] = hi_[static_cast<size_t>(y)];
    }
    for (const Shape& s : shapes_) {
        const int a = std::max(y0, s.dst.y), b = std::min(y1, s.dst.y + s.dst.h);
        if (a >= b) continue;
        if (!s.img.pixels) {
            for (int y = a; y < b; ++y) std::memset(row(y) + s.dst.x, s.fill, static_cast<size_t>(s.dst.w));
        } else {
            copyRows(s, a, b);
        }
    }
    // Must follow the last shape: the blocks are read back from the finished cells.
    for (int y = y0; y < y1; ++y) blocksOf(y);
}

// Lays out five planes of rows y0 .. y1 - 1, plus one byte per word for the channels nearby. The
// buffers only grow, so the part in use is zeroed each time; writeBits counts on that for the rows
// and words it skips.
void BitWindow::reset(int y0, int y1, int words) {
    y0_ = y0, rows_ = std::max(0, y1 - y0), words_ = words, pitch_ = words + 2 * kPad;
    const size_t need = static_cast<size_t>(5) * rows_ * pitch_;
    if (planes_.size() < need) planes_.resize(need);
    std::fill(planes_.begin(), planes_.begin() + static_cast<std::ptrdiff_t>(need), std::uint64_t(0));
    const size_t nearNeed = static_cast<size_t>(rows_) * pitch_;
    if (near_.size() < nearNeed) near_.resize(nearNeed);
    std::fill(near_.begin(), near_.begin() + static_cast<std::ptrdiff_t>(nearNeed), static_cast<unsigned char>(0));
}

// Bounds of the coloured shapes touching the rows y0 .. y1 - 1, with hi inclusive. With none, lo
// is w_ and hi is -1, an empty range.
void ChannelMap::columnsOf(int y0, int y1, int& lo, int& hi) const {
    lo = w_, hi = -1;
    for (const Shape& s : shapes_)
        if (s.colours && s.dst.y < y1 && s.dst.y + s.dst.h > y0)
            lo = std::min(lo, s.dst.x), hi = std::max(hi, s.dst.x + s.dst.w - 1);
}

// Here y1 is exclusive; a list without colour gives y0 = h_ and y1 = 0.
void ChannelMap::rowsOf(int& y0, int& y1) const {
    y0 = h_, y1 = 0;
    for (const Shape& s : shapes_)
        if (s.colours) y0 = std::min(y0, s.dst.y), y1 = std::max(y1, s.dst.y + s.dst.h);
}

// Fills planes 0 and 1 with the low and high bit of each cell's channel, 2 with their union, 3 and
// 4 with the union widened by `reach` and by half of it. It reads the shapes and not the byte
// cells, so writeRows need not have run, but each copy must have come with its bits.
void ChannelMap::writeBits(BitWindow& into, int y0, int y1, int reach) const {
    const int words = (w_ + 63) / 64;
    into.reset(y0, y1, words);
    // The buffer's rows: those beyond it stay empty.
    const int a0 = std::max(0, y0), a1 = std::min(h_, y1);
    for (const Shape& s : shapes_) {
        const int a = std::max(a0, s.dst.y), b = std::min(a1, s.dst.y + s.dst.h);
        if (a < b) bitRows(s, a, b, into);
    }
    // Each row's cells widened: a column is set where a coloured cell lies `r` columns to its
    // left or right, or under it.
    const int reaches[2] = {std::clamp(reach, 0, 64), std::clamp(reach, 0, 64) / 2};
    const int r = reaches[0];
    // With r = 3, tail keeps the top three bits of the word before and head the lowest three of
    // the word after. For word 0 a cell at column 66 counts, being 3 from column 63, and one at 67
    // does not.
    const std::uint64_t tail = r >= 64 ? ~std::uint64_t(0) : ~(~std::uint64_t(0) >> r);  // a word's last r bits
    const std::uint64_t head = r >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << r) - 1;  // its first r bits
    for (int y = a0; y < a1; ++y) {
        const std::uint64_t* l = into.row(0, y);
        const std::uint64_t* g = into.row(1, y);
        std::uint64_t* any = into.row(2, y);
        std::uint64_t inked = 0;
        for (int j = -1; j <= words; ++j) any[j] = l[j] | g[j], inked |= any[j];  // the pad words either side are 0
        if (!inked) continue;  // nothing near: the row's planes stay empty
        // The channels within `reach` columns of each word: its own cells, the last columns of
        // the word before and the first of the word after (channel 1: the low bit alone, 2: the
        // high bit alone, 3: both).
        unsigned char* near = into.channelsNear(y);
        std::uint64_t* out[2] = {into.row(3, y), into.row(4, y)};
        for (int j = 0; j < words; ++j) {
            const std::uint64_t here = any[j], before = any[j - 1], after = any[j + 1];
            if (!(here | before | after)) continue;  // left empty
            auto around = [&](std::uint64_t a, std::uint64_t b, std::uint64_t c) {
                return (a & tail) | b | (c & head);
            };
            const std::uint64_t* lj = l + j;
            const std::uint64_t* gj = g + j;
            const std::uint64_t one = around(lj[-1] & ~gj[-1], lj[0] & ~gj[0], lj[1] & ~gj[1]);
            const std::uint64_t two = around(gj[-1] & ~lj[-1], gj[0] & ~lj[0], gj[1] & ~lj[1]);
            const std::uint64_t three = around(lj[-1] & gj[-1], lj[0] & gj[0], lj[1] & gj[1]);
            // Bit 0 stands for channel 1, bit 1 for channel 2 and bit 2 for channel 3: channels 1
            // and 3 nearby give 5.
            near[j] = static_cast<unsigned char>((one != 0) | (two != 0) << 1 | (three != 0) << 2);
            for (int which = 0; which < 2; ++which) {
                const int rr = reaches[which];
                // Distances 0 and 64 have their own cases, as the general one would shift a word
                // by 64, which is undefined. With rr = 8 a cell at column 60 sets columns 52, 60
                // and 68, the last through `before >> 56` in the next word; the columns between
                // are not set.
                if (rr == 0) {
                    out[which][j] = here;
                } else if (rr == 64) {
                    out[which][j] = here | before | after;
                } else {
                    // Bit b: cells b - r and b + r (the words either side give the bits that cross).
                    out[which][j] = here | (here << rr) | (before >> (64 - rr)) | (here >> rr) | (after << (64 - rr));
                }
            }
        }
    }
}

// A shape's rows into the planes: where it is opaque (everywhere, for a fill) each cell takes
// its channel number.
void ChannelMap::bitRows(const Shape& s, int y0, int y1, BitWindow& into) const {
    const unsigned char channel = s.img.pixels ? s.bits->channel : s.fill;
    const std::uint64_t setLow = (channel & 1) ? ~std::uint64_t(0) : 0, setHigh = (channel & 2) ? ~std::uint64_t(0) : 0;
    const int x0 = s.dst.x, x1 = s.dst.x + s.dst.w;
    const int j0 = x0 >> 6, j1 = (x1 - 1) >> 6;
    // A shape over columns 60 .. 129 spans words 0 to 2: `first` is bits 60 .. 63 and `last` bits
    // 0 and 1. When it fits in one word, `first` is already cut at both ends.
    const std::uint64_t first = spanOf(x0 - 64 * j0, std::min(x1 - 64 * j0, 64)), last = spanOf(0, x1 - 64 * j1);
    auto put = [](std::uint64_t* lo, std::uint64_t* hi, int j, std::uint64_t m, std::uint64_t setL, std::uint64_t setH) {
        // Both planes are cleared under the mask before the channel's bits go in, so a later shape
        // replaces the earlier channel instead of mixing with it, and channel 0 erases.
        lo[j] = (lo[j] & ~m) | (m & setL);
        hi[j] = (hi[j] & ~m) | (m & setH);
    };
    if (!s.img.pixels) {
        for (int y = y0; y < y1; ++y) {
            std::uint64_t* lo = into.row(0, y);
            std::uint64_t* hi = into.row(1, y);
            for (int j = j0; j <= j1; ++j)
                put(lo, hi, j, j == j0 ? first : j == j1 ? last : ~std::uint64_t(0), setLow, setHigh);
        }
        return;
    }
    // Dest word j takes the silhouette's bits from pos = sx + 64 j - x0 on: word pos >> 6 of
    // the row, shifted by pos & 63 (the same for every word), the next word's low bits above.
    const size_t srcPitch = static_cast<size_t>(s.bits->wordsPerRow) + 2;
    // For sx = 0 and x0 = 70, j0 is 1 and pos0 is -6, so shift is 58 and back is 5: image column 0
    // moves up 6 bits, to column 70.
    const int pos0 = s.sx + 64 * j0 - x0, shift = pos0 & 63, back = 63 - shift;
    for (int y = y0; y < y1; ++y) {
        std::uint64_t* lo = into.row(0, y);
        std::uint64_t* hi = into.row(1, y);
        // pos0 >> 6 is -1 at the least: the zero word before the row.
        const std::uint64_t* src =
            &s.bits->words[srcPitch * static_cast<size_t>(s.sy + y - s.dst.y) + 1] + (pos0 >> 6);
        for (int j = j0; j <= j1; ++j, ++src) {
            // The left shift is split in two so that a shift of 0 pushes the next word out
            // entirely (1, then 63) rather than shifting by 64 at once.
            std::uint64_t m = (src[0] >> shift) | ((src[1] << 1) << back);
            if (j == j0) m &= first;
            if (j == j1) m &= last;
            put(lo, hi, j, m, setLow, setHigh);
        }
    }
}

// Sets bit i of block k when the cell at column 16 k + i is not 0. It relies on the spans spansOf
// has just found for this row.
void ChannelMap::blocksOf(int y) {
    Uint16* b = &blocks_[static_cast<size_t>(y) * blockPitch_ + kBlockPad];
    const int n = (w_ + 15) / 16;
    const int lo = lo_[static_cast<size_t>(y)], hi = hi_[static_cast<size_t>(y)];
    std::fill(b, b + n, Uint16{0});
    if (lo > hi) return;
    // Only the row's coloured columns need looking at (the cells past the buffer's right
    // edge are always empty).
    const unsigned char* c = row(y);
    // In a buffer 100 wide the last block reads columns 96 .. 111, past the edge but within the
    // row's spare cells.
    for (int k = lo / 16; k <= hi / 16; ++k) {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * k));
        b[k] = static_cast<Uint16>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
#else
        Uint16 bits = 0;
        for (int i = 0; i < 16; ++i) bits |= static_cast<Uint16>((c[16 * k + i] != 0) << i);
        b[k] = bits;
#endif
    }
}

// Writes one channel over the cells under opaque pixels and leaves the others as they were. The
// channel comes from the first opaque pixel among the rows of this call, so the result is
// independent of how rows are split only if the image's opaque pixels all share one channel.
void ChannelMap::copyRows(const Shape& s, int y0, int y1) {
    const int shift = s.alphaShift;
    // The channel of the opaque pixels' colour, found at the first of them.
    int channel = -1;
    auto channelAt = [&](Uint32 v) { return channelOfPixel(v, s.masks); };
    const int w = s.dst.w;
    for (int y = y0; y < y1; ++y) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.img.pixels) +
                                                        static_cast<size_t>(s.sy + y - s.dst.y) * s.img.pitch) + s.sx;
        unsigned char* c = row(y) + s.dst.x;
        int x = 0;
#if defined(__SSE2__)
        const __m128i cut = _mm_cvtsi32_si128(shift), zero = _mm_setzero_si128();
        for (; x + 16 <= w; x += 16) {
            auto alpha = [&](int k) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + k));
                return _mm_and_si128(_mm_srl_epi32(v, cut), _mm_set1_epi32(0xff));
            };
            // Each alpha is at most 255, so neither narrowing step saturates, and the 16 bytes
            // stay in pixel order.
            __m128i a = _mm_packus_epi16(_mm_packs_epi32(alpha(0), alpha(4)), _mm_packs_epi32(alpha(8), alpha(12)));
            __m128i opaque = _mm_xor_si128(_mm_cmpeq_epi8(a, zero), _mm_set1_epi8(-1));
            const int bits = _mm_movemask_epi8(opaque);
            if (!bits) continue;
            // The lowest set bit is the leftmost opaque pixel, the same one the loop below would
            // have found.
            if (channel < 0) channel = channelAt(p[x + __builtin_ctz(static_cast<unsigned>(bits))]);
            const __m128i fill = _mm_set1_epi8(static_cast<char>(channel));
            __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x),
                             _mm_or_si128(_mm_and_si128(opaque, fill), _mm_andnot_si128(opaque, old)));
        }
#endif
        // Takes the last w % 16 pixels, or the whole row without SSE2. Any alpha above 0 counts as
        // opaque, as in makeBits.
        for (; x < w; ++x) {
            if (!((p[x] >> shift) & 0xffu)) continue;
            if (channel < 0) channel = channelAt(p[x]);
            c[x] = static_cast<unsigned char>(channel);
        }
    }
}

}  // namespace rt::detail
