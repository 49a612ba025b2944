#pragma once
// Inside the runtime only: the outline buffer as one channel number a pixel (0 empty, 1, 2, 3
// for red, green, blue at half or more, the first of them that is), with a border of empty
// cells all round so the composite's samples need no bounds test. The outline's hidden pass
// writes it straight from its flat shapes (each a fill or a copy of a silhouette, wholly
// opaque or wholly clear, in one flat colour); otherwise it is read from the buffer's pixels.
// Kept from frame to frame: only what the last frame wrote is cleared.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/render/detail/Bands.h"

namespace rt::detail {

// A kept silhouette copy's opaque pixels, one bit each (row by row, 64 columns a word and a
// zero word either side of each row), and the channel of their flat colour: worked out
// once, the first time a pass keeps the copy as channel numbers, and kept with the copy.
struct SilhouetteBits {
    std::vector<std::uint64_t> words;
    int wordsPerRow = 0;  // without the zero words
    unsigned char channel = 0;
    bool made = false;
};

// A band of the outline buffer's rows as planes of bits, 64 columns a word: bit 0 and bit 1
// of each cell's channel number, whether it is coloured at all, and the coloured cells of
// each row widened by the lines' reach across and by half of it (a column is set where a
// coloured cell lies that many columns to its left or right, or under it). Rows are the
// buffer's (from first()), words run from -kPad to words() + kPad - 1; all zero beyond the
// buffer. Beside them, which channels lie within that reach of each word. Kept by each thread
// from frame to frame.
class BitWindow {
public:
    static constexpr int kPad = 2;
    void reset(int y0, int y1, int words);
    int first() const { return y0_; }
    int words() const { return words_; }
    const std::uint64_t* lowBits(int y) const { return at(0, y); }
    const std::uint64_t* highBits(int y) const { return at(1, y); }
    const std::uint64_t* anyBits(int y) const { return at(2, y); }
    const std::uint64_t* nearBits(int which, int y) const { return at(3 + which, y); }
    // The channels (bit c - 1 for channel c) of the row's cells within the reach across of
    // each word's columns, word 0 to words() - 1.
    const unsigned char* channelsNear(int y) const { return &near_[static_cast<size_t>(y - y0_) * pitch_ + kPad]; }
    unsigned char* channelsNear(int y) { return &near_[static_cast<size_t>(y - y0_) * pitch_ + kPad]; }
    std::uint64_t* row(int plane, int y) { return &planes_[index(plane, y)]; }

private:
    size_t index(int plane, int y) const {
        return (static_cast<size_t>(plane) * rows_ + static_cast<size_t>(y - y0_)) * pitch_ + kPad;
    }
    const std::uint64_t* at(int plane, int y) const { return &planes_[index(plane, y)]; }
    std::vector<std::uint64_t> planes_;
    std::vector<unsigned char> near_;
    int y0_ = 0, rows_ = 0, words_ = 0, pitch_ = 0;
};

class ChannelMap {
public:
    // Cells beyond each edge (the composite's longest reach), and sixteen more on the right.
    static constexpr int kReach = 64;

    // Sized for a w x h buffer, with no shape: the shapes are then told in the order they are
    // drawn (fill(), copyOpaque()) and written into the cells by writeRows(), which each row
    // needs before its cells are read.
    void begin(int w, int h);
    int width() const { return w_; }
    // Changed by every begin(): what was worked out from the shapes holds while it is the same.
    uint64_t generation() const { return generation_; }
    int height() const { return h_; }
    int pitch() const { return pitch_; }
    // The cells of row y (buffer rows, top first), x from -kReach to w + kReach + 15.
    unsigned char* row(int y) { return &cells_[static_cast<size_t>(y + kReach) * pitch_ + kReach]; }
    const unsigned char* row(int y) const { return &cells_[static_cast<size_t>(y + kReach) * pitch_ + kReach]; }
    // A row's first and last column that may hold a coloured cell (lo > hi: none), known
    // once writeRows() has passed the row (or its span is set).
    int rowLo(int y) const { return lo_[static_cast<size_t>(y)]; }
    int rowHi(int y) const { return hi_[static_cast<size_t>(y)]; }
    // Whether some cell may be coloured.
    bool any() const { return any_; }
    // Blocks of sixteen columns (block b: columns 16 b .. 16 b + 15): row y's coloured cells
    // in block b, one bit each (bit i: column 16 b + i), for b from -kBlockPad to the last
    // block + kBlockPad (those beyond the buffer are 0). Known for each row once writeRows()
    // (or rowRead()) has passed it.
    static constexpr int kBlockPad = kReach / 16;
    const Uint16* blocks(int y) const { return &blocks_[static_cast<size_t>(y) * blockPitch_ + kBlockPad]; }

    // The channel number of a colour, as the composite reads the buffer's pixels.
    static unsigned char channelOf(Uint8 r, Uint8 g, Uint8 b) {
        return static_cast<unsigned char>(r >= 128 ? 1 : g >= 128 ? 2 : b >= 128 ? 3 : 0);
    }
    // The rectangle, clipped to the buffer and `clip` (null: none), set to the channel.
    void fill(const SDL_Rect& dst, unsigned char channel, const SDL_Rect* clip);
    // A copy of the image's src rectangle at dst (the same size) blended over the buffer, for
    // an image whose pixels are each wholly opaque or wholly clear, and all opaque ones of one
    // colour (a silhouette in a flat colour): the cells under its opaque pixels take that
    // colour's channel; its clear pixels leave them as they are. false: not an image it reads.
    // The image's pixels are read by writeRows(): they must stay as they are until then.
    // `bits`: the copy's silhouette bits kept with it (made here the first time), or null.
    bool copyOpaque(const BandImage& img, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* clip,
                    SilhouetteBits* bits = nullptr);
    // Rows y0..y1 (exclusive): emptied where an earlier frame coloured them, then the shapes
    // told since begin() written in, in their order. Threads may write rows of their own at
    // the same time.
    void writeRows(int y0, int y1);

    // The cells as planes of bits instead (below), for a pass whose every copied shape came
    // with its silhouette bits (bitsReady()): rows y0..y1 of the shapes written into a window
    // of its own, with each row widened by `reach` columns (see BitWindow). Threads may write
    // windows of their own at the same time.
    bool bitsReady() const { return bitsReady_; }
    void writeBits(class BitWindow& into, int y0, int y1, int reach) const;
    // The columns that rows y0..y1 may hold coloured cells in (lo > hi: none).
    void columnsOf(int y0, int y1, int& lo, int& hi) const;
    // The rows that may hold coloured cells: y0 .. y1 - 1 (y0 >= y1: none).
    void rowsOf(int& y0, int& y1) const;

    // Read from the buffer's pixels instead: after begin(), the area the rows will be written
    // in (x0, y0 inclusive, x1, y1 exclusive; every cell is then empty), then each row's cells
    // written through row() and its coloured columns told (rows may be written on several
    // threads at once), then whether any was coloured.
    void claim(int x0, int y0, int x1, int y1);
    void setRowSpan(int y, int lo, int hi) { lo_[static_cast<size_t>(y)] = lo, hi_[static_cast<size_t>(y)] = hi; }
    // Row y's cells written (its blocks worked out from them).
    void rowRead(int y) { blocksOf(y); }
    void setAny(bool any) { any_ = any; }

    // Whether a pass should try to keep its shapes here, and how the last try went: after a
    // refused try, the passes wait 1, 2, 4 .. 64 frames before the next one.
    bool worthTrying() {
        if (wait_ <= 0) return true;
        --wait_;
        return false;
    }
    void tried(bool kept) {
        backoff_ = kept ? 0 : std::min(64, backoff_ ? backoff_ * 2 : 1);
        wait_ = backoff_;
    }

private:
    struct Shape {
        SDL_Rect dst;         // within the buffer and the clip
        unsigned char fill;   // a fill's channel
        BandImage img;        // a copy's image (pixels null: a fill)
        int sx = 0, sy = 0;   // where dst's first pixel comes from in it
        int alphaShift = 0;   // of its pixels' alpha byte
        Uint32 masks[3] = {};  // of their red, green, blue
        const SilhouetteBits* bits = nullptr;  // a copy's, when kept with it
        bool colours = false;  // may colour cells: a copy, or a fill of a channel
    };
    // Rows y0..y1's coloured columns (lo_, hi_) worked out from the shapes.
    void spansOf(int y0, int y1);
    void copyRows(const Shape& s, int y0, int y1);
    void blocksOf(int y);
    void bitRows(const Shape& s, int y0, int y1, BitWindow& into) const;
    // The written rectangle cut to the buffer and the clip; false when nothing is left.
    bool cut(SDL_Rect& dst, const SDL_Rect* clip) const;
    std::vector<unsigned char> cells_;
    std::vector<Uint16> blocks_;
    int blockPitch_ = 0;
    std::vector<Shape> shapes_;
    // This frame's coloured columns of each row (lo_, hi_), and those the cells may still
    // hold from before (dirtyLo_, dirtyHi_) until writeRows() empties them.
    std::vector<int> lo_, hi_, dirtyLo_, dirtyHi_;
    int w_ = -1, h_ = -1, pitch_ = 0;
    uint64_t generation_ = 0;
    bool any_ = false;
    bool bitsReady_ = true;
    int wait_ = 0, backoff_ = 0;
};

}  // namespace rt::detail
