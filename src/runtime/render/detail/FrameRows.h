#pragma once
// Inside the runtime only: the rows of the software frame that a drawn frame changed.
//
// The screen drawn onto the software frame is one list of fills and copies (see Bands.h),
// which begins by filling the whole frame. When a frame's list is the last one's but for a
// few commands, only the rows those commands touch (in the last list and in this one) can
// come out different: the rest of the frame still holds the last frame's pixels, which are
// those this list would draw there. Only the changed rows are then drawn again, and the
// window shows only them. Whatever else draws onto the frame (SDL's own drawing, an image
// effect, a second list in one frame) leaves the next frame to be drawn in full.
//
// An image the bands read is known by its pixels and a content version: a number given when
// its pixels are made or changed, never given twice, so an image made again where an old
// one was freed (the same address) is not taken for the old one.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace rt::detail {

struct RowSpan {
    int y0 = 0, y1 = 0;  // rows y0 .. y1 - 1
};

// Rows of a frame marked, then read as spans (merged, top to bottom). Its buffers are kept:
// a frame marks and reads without allocating once they have grown to the frame's height.
class RowSet {
public:
    void reset(int rows);
    void mark(int y0, int y1);
    void markAll() { mark(0, rows_); }
    // Marked rows; the spans are made when first asked for after a mark.
    int count();
    const std::vector<RowSpan>& spans();
    int rows() const { return rows_; }

private:
    std::vector<int> edges_;  // +1 where a marked range starts, -1 past its end
    std::vector<RowSpan> spans_;
    int rows_ = 0;
    int marked_ = 0;
    bool made_ = true;
};

// A fresh content version (never 0: 0 is "unknown", equal to nothing).
uint64_t newImageVersion();
// The version of a texture the bands read, set when its pixels are written (made, or
// changed in place); textureVersion() is 0 for one never set, or whose pixels moved.
void setTextureVersion(SDL_Texture* tex, const void* pixels, uint64_t version);
uint64_t textureVersion(SDL_Texture* tex, const void* pixels);

// The frame, from the renderer's start of a drawn frame to its end.
void beginFrameRows();
void endFrameRows();
// Something other than the frame's list drew onto the frame (or may have).
void noteOtherDrawing();
// A list is drawn onto the frame now: whether it may be drawn only where it differs from
// the kept one (the first list of the frame, nothing else drawn onto the frame this frame,
// the kept list what the frame shows).
bool mayDrawChangedRows();
// The list drawn onto the frame: `whole` when it began by filling the whole frame (what
// it draws does not depend on what the frame held); `partial`, when only the rows of
// `changed` were drawn.
void noteListDrawn(bool whole, bool partial, RowSet& changed);
// The kept list no longer tells what the frame shows (a new frame, renderer or band count).
void forgetFrameRows();
// Partial drawing on or off (tests compare; the HOLDLINE_FULL_REDRAW environment variable
// set to 1 turns it off too). Off, every frame is drawn whole, and the list is still kept:
// turned on again, the next frame is drawn only where it changed.
void setChangedRowsOnly(bool on);
bool changedRowsOnly();
// An output that is not the band frame (its changed rows are taken by what puts it on the
// output) has rows of its own to show: all of them, or rows y0 .. y1 - 1 of its outputRows,
// until leaveOwnOutput() (the band frame is the output again, shown whole first).
void showOutputWhole();
void showOutputRows(int outputRows, int y0, int y1);
void leaveOwnOutput();
// The rows changed since the last call (spans into `rows`); false: show the whole frame.
bool takeRowsToShow(std::vector<RowSpan>& rows);

}  // namespace rt::detail
