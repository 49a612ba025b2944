#include "runtime/render/detail/FrameRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/render/RenderSystem.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/ScreenFrame.h"

namespace rt::detail {

void RowSet::reset(int rows) {
    rows_ = std::max(0, rows);
    edges_.assign(static_cast<size_t>(rows_) + 1, 0);
    spans_.clear();
    marked_ = 0;
    made_ = true;
}

void RowSet::mark(int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, rows_);
    if (y0 >= y1) return;
    ++edges_[static_cast<size_t>(y0)];
    --edges_[static_cast<size_t>(y1)];
    made_ = false;
}

const std::vector<RowSpan>& RowSet::spans() {
    if (made_) return spans_;
    made_ = true;
    spans_.clear();
    marked_ = 0;
    int depth = 0, start = 0;
    for (int y = 0; y <= rows_; ++y) {
        const int before = depth;
        depth += edges_[static_cast<size_t>(y)];
        if (before == 0 && depth > 0) start = y;
        if (before > 0 && depth == 0) {
            spans_.push_back({start, y});
            marked_ += y - start;
        }
    }
    return spans_;
}

int RowSet::count() {
    spans();
    return marked_;
}

namespace {

// Versions of the textures the bands read, by texture: a table of fixed size, each texture
// in the one slot its address picks. A texture whose slot another has taken since reads as
// unknown (its commands then count as changed): never a wrong version, and no memory that
// grows with the textures made and freed over a long run.
struct VersionSlot {
    SDL_Texture* tex = nullptr;
    const void* pixels = nullptr;
    uint64_t version = 0;
};
constexpr size_t kVersionSlots = size_t{1} << 14;
VersionSlot g_versions[kVersionSlots];
uint64_t g_nextVersion = 0;

VersionSlot& slotOf(SDL_Texture* tex) {
    const auto a = reinterpret_cast<uintptr_t>(tex);
    return g_versions[((a >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - 14)];
}

struct FrameState {
    int forced = -1;           // HOLDLINE_FULL_REDRAW: -1 not read yet
    bool on = true;            // partial drawing allowed
    bool inFrame = false;
    int lists = 0;             // lists drawn onto the frame this frame
    bool other = false;        // anything else drawn onto it this frame
    bool whole = false;        // this frame's list began with a fill of the whole frame
    bool partial = false;      // and was drawn only on its changed rows
    bool kept = false;         // the kept list is what the frame shows
    std::vector<RowSpan> drawn;  // the rows this frame's list drew, when partial
    RowSet shown;              // rows changed since they were last shown
    bool showAll = true;
    // The output is not the band frame: its own rows to show (all of them when outputAll).
    bool ownOutput = false;
    RowSet output;
    bool outputAll = true;
};

FrameState& frame() {
    static FrameState f;
    return f;
}

bool enabled(FrameState& f) {
    if (f.forced < 0) {
        const char* e = std::getenv("HOLDLINE_FULL_REDRAW");
        f.forced = e && std::strcmp(e, "1") == 0 ? 1 : 0;
    }
    return f.on && f.forced == 0;
}

}  // namespace

uint64_t newImageVersion() { return ++g_nextVersion; }

void setTextureVersion(SDL_Texture* tex, const void* pixels, uint64_t version) {
    if (tex) slotOf(tex) = {tex, pixels, version};
}

uint64_t textureVersion(SDL_Texture* tex, const void* pixels) {
    if (!tex) return 0;
    const VersionSlot& s = slotOf(tex);
    return s.tex == tex && s.pixels == pixels ? s.version : 0;
}

void beginFrameRows() {
    FrameState& f = frame();
    f.inFrame = true;
    f.lists = 0;
    f.other = false;
    f.whole = f.partial = false;
}

void endFrameRows() {
    FrameState& f = frame();
    if (!f.inFrame) return;
    f.inFrame = false;
    const bool alone = f.lists == 1 && !f.other;
    f.kept = alone && f.whole;
    // Shown: the rows drawn again, or the whole frame when it was not drawn so.
    if (alone && f.partial) {
        if (!f.showAll)
            for (const RowSpan& r : f.drawn) f.shown.mark(r.y0, r.y1);
    } else {
        f.showAll = true;
    }
}

void noteOtherDrawing() {
    FrameState& f = frame();
    f.other = true;
    screenFrameOtherDrawing();
    if (!f.inFrame) forgetFrameRows();
}

bool mayDrawChangedRows() {
    FrameState& f = frame();
    return f.inFrame && f.kept && f.lists == 0 && !f.other && enabled(f);
}

void noteListDrawn(bool whole, bool partial, RowSet& changed) {
    FrameState& f = frame();
    bandsDrew(bandFrame(), partial, changed.spans());
    if (!f.inFrame) {
        forgetFrameRows();
        return;
    }
    ++f.lists;
    f.whole = whole;
    f.partial = partial;
    if (f.shown.rows() != changed.rows()) {
        f.shown.reset(changed.rows());
        f.showAll = true;
    }
    f.drawn.clear();
    if (partial) f.drawn.insert(f.drawn.end(), changed.spans().begin(), changed.spans().end());
}

void forgetFrameRows() {
    FrameState& f = frame();
    f.kept = false;
    f.showAll = true;
}

void setChangedRowsOnly(bool on) { frame().on = on; }

bool changedRowsOnly() { return enabled(frame()); }

void showOutputWhole() {
    FrameState& f = frame();
    f.ownOutput = true;
    f.outputAll = true;
}

void showOutputRows(int outputRows, int y0, int y1) {
    FrameState& f = frame();
    if (!f.ownOutput || f.output.rows() != outputRows) {
        f.output.reset(outputRows);
        f.outputAll = true;
    }
    f.ownOutput = true;
    f.output.mark(y0, y1);
}

void leaveOwnOutput() {
    FrameState& f = frame();
    if (!f.ownOutput) return;
    f.ownOutput = false;
    f.showAll = true;
}

namespace {
// The rows of the output to show: its own, or the band frame's when it is the output.
bool takeShownRows(std::vector<RowSpan>& rows) {
    FrameState& f = frame();
    if (!f.ownOutput) return takeRowsToShow(rows);
    rows.clear();
    const bool all = f.outputAll;
    f.outputAll = false;
    if (!all) {
        const auto& spans = f.output.spans();
        rows.insert(rows.end(), spans.begin(), spans.end());
    }
    f.output.reset(f.output.rows());
    return !all;
}
}  // namespace

bool takeRowsToShow(std::vector<RowSpan>& rows) {
    FrameState& f = frame();
    rows.clear();
    if (f.showAll) {
        f.showAll = false;
        f.shown.reset(f.shown.rows());
        return false;
    }
    const auto& spans = f.shown.spans();
    rows.insert(rows.end(), spans.begin(), spans.end());
    f.shown.reset(f.shown.rows());
    return true;
}

}  // namespace rt::detail

namespace rt {

void RenderSystem::setChangedRowsOnly(bool on) { detail::setChangedRowsOnly(on); }
bool RenderSystem::changedRowsOnly() { return detail::changedRowsOnly(); }

bool RenderSystem::rowsToShow(std::vector<std::pair<int, int>>& rows) {
    static std::vector<detail::RowSpan> spans;  // kept: showing a frame allocates nothing
    rows.clear();
    if (!detail::takeShownRows(spans)) return false;
    for (const detail::RowSpan& r : spans) rows.emplace_back(r.y0, r.y1);
    return true;
}

}  // namespace rt
