#include "runtime/render/detail/Bands.h"

#include "runtime/render/detail/Blend.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/FrameRows.h"
#include "runtime/render/detail/ScreenFrame.h"
#include "runtime/render/detail/TaskPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace rt::detail {

namespace {

// Every band passes over the whole list: more than this gain nothing on a phone-sized frame.
constexpr int kMaxBands = 64;
// Threads: the machine's cores but one (left to the rest of the game and the system), up
// to this many.
constexpr int kMaxThreads = 16;
// A band thinner than this (rows) is not worth a thread when the count is the machine's.
constexpr int kMinAutoRows = 32;
// A frame with less work than this (pixels touched, fills counted lighter) is drawn on one
// thread when the count is the machine's: the main screen or a battle at phone size is a
// millisecond or two of drawing, and waking the threads for it costs more of the machine
// than it saves. Four frames' area of a 540 x 960 screen; a crowded stage is several times it.
constexpr int64_t kMinThreadedWork = 2'000'000;
// While a run is streamed, threads that follow the recording: two (a crowded list is
// recorded faster than one thread draws it at phone size), and one more for every quarter
// megapixel of the frame (a larger frame has more to draw for each command); the others sleep
// until the recording is done, then draw what is left with them.
constexpr int64_t kPixelsPerFollower = 256 * 1024;
// Stretched copies a pass may hold in the scratch (pixels, kept from frame to frame: 8 MB);
// beyond, SDL stretches them after the bands.
constexpr size_t kScratchLimit = 2u << 20;

// What a band copy is drawn with: the image's format and the copy's blend and modulation.
// Each band keeps one surface header per kind, pointed at each image in turn, so its blit
// set-up (chosen by format and flags) is made once and never again.
struct ViewKind {
    Uint32 format;
    SDL_BlendMode blend;
    bool colourMod, alphaMod;
    bool operator==(const ViewKind&) const = default;
};

struct Cmd {
    enum Kind : Uint8 { Fill, BlendFill, Copy, Stretched, Rows } kind = Fill;
    // Copy, Stretched: drawn here rather than by SDL's blitter (the same bytes): laid over
    // the frame by the image's alpha, or (`plain`) its rows copied as they are.
    AlphaBlit alpha = AlphaBlit::None;
    bool plain = false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{255, 255, 255, 255};
    Uint32 mapped = 0;       // Fill: the colour in the frame's format
    SDL_Rect dst{}, src{};   // Copy: src in the image; Stretched: src in the stretch's image
    SDL_Rect clip{};         // always set (the whole frame when there is none)
    int y0 = 0, y1 = 0;      // rows touched: dst within clip
    int cost = 0;            // of each row touched (pixels, a fill's counted as a quarter)
    BandImage img;           // Copy
    int job = -1;            // Stretched: its stretch
    int view = -1;           // Copy, Stretched: its view kind
    BandRowsFn rowsFn = nullptr;  // Rows: what draws them, and what it reads
    void* context = nullptr;
};

// The rows a command touches, kept beside the list: a band looks through these for its own,
// a small array that stays in the cache, rather than through the commands themselves.
struct Span {
    int y0, y1;
};

// An image stretched to a copy's size before the bands copy it.
struct Stretch {
    BandImage src;
    SDL_Rect srcRect{};
    int w = 0, h = 0;
    size_t offset = 0;  // into the scratch, in pixels
    int formatIndex = 0;
};

// The surface headers one thread draws with (its own: SDL keeps per-surface blit state).
struct Worker {
    SDL_Surface* frame = nullptr;           // the frame's pixels, clipped to a band in turn
    std::vector<SDL_Surface*> views;        // by view kind
    std::vector<SDL_Surface*> stretchFrom;  // by stretch format
    std::vector<SDL_Surface*> stretchTo;
};

SDL_Surface* headerOf(Uint32 format) {
    static Uint32 dummy = 0;
    return SDL_CreateRGBSurfaceWithFormatFrom(&dummy, 1, 1, SDL_BITSPERPIXEL(format), 4, format);
}

void point(SDL_Surface* s, const void* pixels, int w, int h, int pitch) {
    s->pixels = const_cast<void*>(pixels);
    s->w = w;
    s->h = h;
    s->pitch = pitch;
    SDL_SetClipRect(s, nullptr);
}

// What the threads of a run read of it, copied when it starts, on cache lines of its own: the
// recording goes on writing the lists' ends beside their starts while a run is streamed.
struct alignas(64) RunView {
    const struct Cmd* cmds = nullptr;
    const Span* spans = nullptr;
    const struct Stretch* stretches = nullptr;
    int cmdCount = 0, stretchCount = 0;  // of a run not streamed
    Uint32* scratch = nullptr;
    std::atomic<uint32_t>* done = nullptr;
    std::atomic<uint32_t>* claimed = nullptr;
    const int* cuts = nullptr;
    const RowSpan* ranges = nullptr;  // when set, band b draws these rows instead of its cut
    struct Worker* workers = nullptr;
    int bands = 1;
    int threads = 1;    // drawing the run
    int followers = 0;  // of a streamed run
    uint32_t run = 0;
};

// How far a band has drawn a streamed run, and whether a thread is drawing it.
struct alignas(64) Progress {
    std::atomic<int> next{0};
    std::atomic<bool> busy{false};
};

struct State {
    SDL_Surface* frame = nullptr;
    int forced = -1;  // -1: not read yet
    std::vector<Cmd> cmds;
    std::vector<Span> spans;  // of each command
    std::vector<Stretch> stretches;
    std::vector<Uint32> scratch;
    size_t scratchUsed = 0;
    std::vector<ViewKind> kinds;
    std::vector<Uint32> stretchFormats;
    std::vector<Worker> workers;  // one per thread (0: the one that records)
    std::vector<int> cuts;        // band b draws rows cuts[b] to cuts[b + 1]
    std::vector<int64_t> rows;    // the list's cost by row
    // The last list drawn whole (with its stretches), and what this one changed of it.
    std::vector<Cmd> last;
    std::vector<Stretch> lastStretches;
    int64_t lastWork = 0;
    bool mayCompare = false;  // this list may be drawn only where it differs from the last
    RowSet changed;
    std::vector<RowSpan> ranges;  // the changed rows, cut into pieces for the threads
    // Stretch j is made when done[j] holds the run's number, and taken by the thread that
    // set claimed[j] to it.
    std::vector<std::atomic<uint32_t>> done = std::vector<std::atomic<uint32_t>>(64);
    std::vector<std::atomic<uint32_t>> claimed = std::vector<std::atomic<uint32_t>>(64);
    uint32_t run = 0;
    uint64_t listsDrawn = 0;
    // Work for the threads that wait while the list is recorded (see bandPrework).
    void (*prework)(void*, int) = nullptr;
    void* preworkContext = nullptr;
    int preworkCount = 0;
    alignas(64) std::atomic<int> preworkNext{0};
    int64_t work = 0;  // recorded since the run began (pixels touched, fills counted lighter)
    // A run drawn while it is recorded: the bands draw the first `published` commands, in
    // turn, and the run is over once `closed` is set and every band has drawn them all.
    bool streaming = false;
    bool noStream = false;  // the run cannot be streamed (one thread)
    RunView view;
    alignas(64) std::atomic<int> published{0};
    alignas(64) std::atomic<bool> closed{false};
    std::unique_ptr<Progress[]> progress = std::make_unique<Progress[]>(kMaxBands);
    TaskPool pool;
    bool warmed = false;
};

State& state() {
    static State s;
    return s;
}

void freeWorker(Worker& w) {
    SDL_FreeSurface(w.frame);
    for (auto* v : w.views) SDL_FreeSurface(v);
    for (auto* v : w.stretchFrom) SDL_FreeSurface(v);
    for (auto* v : w.stretchTo) SDL_FreeSurface(v);
    w = {};
}

int kindIndex(State& s, const ViewKind& k) {
    for (size_t i = 0; i < s.kinds.size(); ++i)
        if (s.kinds[i] == k) return static_cast<int>(i);
    s.kinds.push_back(k);
    return static_cast<int>(s.kinds.size()) - 1;
}

int stretchFormatIndex(State& s, Uint32 format) {
    for (size_t i = 0; i < s.stretchFormats.size(); ++i)
        if (s.stretchFormats[i] == format) return static_cast<int>(i);
    s.stretchFormats.push_back(format);
    return static_cast<int>(s.stretchFormats.size()) - 1;
}

// The headers of every thread, made here before the threads start.
bool prepareWorkers(State& s, int threads) {
    SDL_Surface* f = s.frame;
    if (static_cast<int>(s.workers.size()) < threads) s.workers.resize(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        Worker& w = s.workers[static_cast<size_t>(t)];
        if (w.frame && (w.frame->pixels != f->pixels || w.frame->w != f->w || w.frame->h != f->h || w.frame->pitch != f->pitch)) {
            SDL_FreeSurface(w.frame);
            w.frame = nullptr;
        }
        if (!w.frame) {
            w.frame = SDL_CreateRGBSurfaceWithFormatFrom(f->pixels, f->w, f->h, f->format->BitsPerPixel, f->pitch,
                                                         f->format->format);
            if (!w.frame) return false;
            SDL_SetSurfaceBlendMode(w.frame, SDL_BLENDMODE_NONE);
        }
        while (w.views.size() < s.kinds.size()) {
            const ViewKind& k = s.kinds[w.views.size()];
            SDL_Surface* v = headerOf(k.format);
            if (!v) return false;
            SDL_SetSurfaceBlendMode(v, k.blend);
            SDL_SetSurfaceColorMod(v, k.colourMod ? 254 : 255, 255, 255);
            SDL_SetSurfaceAlphaMod(v, k.alphaMod ? 254 : 255);
            w.views.push_back(v);
        }
        while (w.stretchFrom.size() < s.stretchFormats.size()) {
            Uint32 fmt = s.stretchFormats[w.stretchFrom.size()];
            SDL_Surface* a = headerOf(fmt);
            SDL_Surface* c = headerOf(fmt);
            if (!a || !c) {
                SDL_FreeSurface(a);
                SDL_FreeSurface(c);
                return false;
            }
            w.stretchFrom.push_back(a);
            w.stretchTo.push_back(c);
        }
    }
    if (!s.warmed) {
        // SDL picks its blitters by the processor's features the first time it is asked:
        // asked here once, the threads only read what it found.
        s.warmed = true;
        SDL_HasSSE2();
        SDL_HasAVX2();
        SDL_HasNEON();
        if (SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888)) {
            if (SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, f->format->format)) {
                SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceColorMod(a, 200, 200, 200);
                SDL_BlitSurface(a, nullptr, b, nullptr);
                SDL_FillRect(b, nullptr, 0);
                SDL_FreeSurface(b);
            }
            SDL_FreeSurface(a);
        }
    }
    return true;
}

// An opaque fill, clipped to the surface's clip. SDL's own fill writes past the caches, so
// the sprites drawn over it next would read the frame back from memory; filled here the
// band's rows stay in the cache for them. The same pixels.
void fillRows(SDL_Surface* dst, const SDL_Rect& rect, Uint32 mapped) {
    if (dst->format->BytesPerPixel != 4) {
        SDL_Rect d = rect;
        SDL_FillRect(dst, &d, mapped);
        return;
    }
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &dst->clip_rect, &r)) return;
    auto* base = static_cast<Uint8*>(dst->pixels);
    for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(reinterpret_cast<Uint32*>(base + size_t(y) * size_t(dst->pitch)) + r.x, r.w, mapped);
}

// A translucent fill as SDL's software renderer blends one (the colour taken by its alpha,
// the pixel by the rest, each product divided by 255 and cut), on a frame of 8-bit channels.
void blendFill(SDL_Surface* dst, const SDL_Rect& rect, SDL_Color c) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &dst->clip_rect, &r)) return;
    const SDL_PixelFormat* f = dst->format;
    const unsigned a = c.a, inva = 255 - a;
    const unsigned cr = c.r * a / 255, cg = c.g * a / 255, cb = c.b * a / 255;
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + size_t(y) * dst->pitch) + r.x;
        for (int x = 0; x < r.w; ++x) {
            const Uint32 p = row[x];
            unsigned pr = (p & f->Rmask) >> f->Rshift, pg = (p & f->Gmask) >> f->Gshift;
            unsigned pb = (p & f->Bmask) >> f->Bshift, pa = (p & f->Amask) >> f->Ashift;
            pr = inva * pr / 255 + cr;
            pg = inva * pg / 255 + cg;
            pb = inva * pb / 255 + cb;
            pa = inva * pa / 255 + a;
            row[x] = pr << f->Rshift | pg << f->Gshift | pb << f->Bshift | pa << f->Ashift;
        }
    }
}

void doStretch(State& s, int self, const Stretch& st);

// Stretch j made, by this thread if no other has taken it.
void makeStretch(State& s, int self, int j) {
    const RunView& v = s.view;
    auto& done = v.done[j];
    if (done.load(std::memory_order_acquire) == v.run) return;
    if (v.claimed[j].exchange(v.run, std::memory_order_acq_rel) != v.run) {
        doStretch(s, self, v.stretches[j]);
        done.store(v.run, std::memory_order_release);
        return;
    }
    while (done.load(std::memory_order_acquire) != v.run) relax();
}

void doStretch(State& s, int self, const Stretch& st) {
    Worker& w = s.view.workers[self];
    SDL_Surface* from = w.stretchFrom[static_cast<size_t>(st.formatIndex)];
    SDL_Surface* to = w.stretchTo[static_cast<size_t>(st.formatIndex)];
    point(from, st.src.pixels, st.src.w, st.src.h, st.src.pitch);
    point(to, s.view.scratch + st.offset, st.w, st.h, st.w * 4);
    SDL_Rect r = st.srcRect;
    SDL_SoftStretchLinear(from, &r, to, nullptr);
}

// A copy of the image's rectangle onto the frame at the same size, cut to `clip` as SDL cuts a
// blit, blended or copied here.
void drawOwn(State& s, int self, const Cmd& c, SDL_Surface* dst, const SDL_Rect& clip) {
    const BandImage* img = &c.img;
    BandImage stretched;
    if (c.kind == Cmd::Stretched) {
        makeStretch(s, self, c.job);
        const Stretch& st = s.view.stretches[c.job];
        stretched = {s.view.scratch + st.offset, st.w, st.h, st.w * 4, st.src.format};
        img = &stretched;
    }
    const SDL_Rect to{c.dst.x, c.dst.y, c.src.w, c.src.h};
    SDL_Rect r;
    if (!SDL_IntersectRect(&to, &clip, &r)) return;
    const auto* from = static_cast<const Uint8*>(img->pixels) + size_t(c.src.y + r.y - to.y) * img->pitch +
                       size_t(c.src.x + r.x - to.x) * 4;
    auto* onto = static_cast<Uint8*>(dst->pixels) + size_t(r.y) * dst->pitch + size_t(r.x) * 4;
    if (c.plain) {
        for (int y = 0; y < r.h; ++y)
            std::memcpy(onto + size_t(y) * dst->pitch, from + size_t(y) * img->pitch, size_t(r.w) * 4);
        return;
    }
    blendAlpha(c.alpha, reinterpret_cast<const Uint32*>(from), img->pitch, reinterpret_cast<Uint32*>(onto), dst->pitch,
               r.w, r.h);
}

// Commands from..to-1 drawn in the band.
void replayBand(State& s, int self, int band, int from, int to) {
    const RunView& view = s.view;
    Worker& w = view.workers[self];
    SDL_Surface* dst = w.frame;
    const int r0 = view.ranges ? view.ranges[band].y0 : view.cuts[band];
    const int r1 = view.ranges ? view.ranges[band].y1 : view.cuts[band + 1];
    for (int i = from; i < to; ++i) {
        if (view.spans[i].y1 <= r0 || view.spans[i].y0 >= r1) continue;
        const Cmd& c = view.cmds[i];
        SDL_Rect clip = c.clip;
        int top = std::max(clip.y, r0), bottom = std::min(clip.y + clip.h, r1);
        clip.y = top;
        clip.h = bottom - top;
        if (c.kind == Cmd::Rows) {
            c.rowsFn(c.context, dst, top, bottom, view.threads == 1);
            continue;
        }
        if (c.alpha != AlphaBlit::None || c.plain) {
            drawOwn(s, self, c, dst, clip);
            continue;
        }
        SDL_SetClipRect(dst, &clip);
        SDL_Rect d = c.dst;
        if (c.kind == Cmd::Fill) {
            fillRows(dst, d, c.mapped);
            continue;
        }
        if (c.kind == Cmd::BlendFill) {
            blendFill(dst, d, c.color);
            continue;
        }
        SDL_Surface* v = w.views[static_cast<size_t>(c.view)];
        if (c.kind == Cmd::Copy) {
            point(v, c.img.pixels, c.img.w, c.img.h, c.img.pitch);
        } else {
            makeStretch(s, self, c.job);
            const Stretch& st = view.stretches[c.job];
            point(v, view.scratch + st.offset, st.w, st.h, st.w * 4);
        }
        SDL_SetSurfaceColorMod(v, c.color.r, c.color.g, c.color.b);
        SDL_SetSurfaceAlphaMod(v, c.color.a);
        SDL_Rect sr = c.src;
        SDL_BlitSurface(v, &sr, dst, &d);
    }
}

// Bands of about equal work: a crowd in a few rows of the frame would leave most threads idle
// with equal heights. Where the rows are cut changes no pixel.
void cutBands(State& s, int bands) {
    const int H = s.frame->h;
    s.cuts.assign(static_cast<size_t>(bands) + 1, H);
    s.cuts[0] = 0;
    if (bands == 1) return;
    s.rows.assign(static_cast<size_t>(H) + 1, 0);
    for (const Cmd& c : s.cmds) {
        s.rows[static_cast<size_t>(c.y0)] += c.cost;
        s.rows[static_cast<size_t>(c.y1)] -= c.cost;
    }
    int64_t total = 0, run = 0;
    for (int y = 0; y < H; ++y) {
        run += s.rows[static_cast<size_t>(y)];
        s.rows[static_cast<size_t>(y)] = run + 64;  // every row costs a little
        total += run + 64;
    }
    int64_t acc = 0;
    int b = 1;
    for (int y = 0; y < H && b < bands; ++y) {
        acc += s.rows[static_cast<size_t>(y)];
        while (b < bands && acc * bands >= total * b) s.cuts[static_cast<size_t>(b++)] = y + 1;
    }
}

void cutEven(State& s, int bands) {
    const int H = s.frame->h;
    s.cuts.resize(static_cast<size_t>(bands) + 1);
    for (int b = 0; b <= bands; ++b) s.cuts[static_cast<size_t>(b)] = static_cast<int>(int64_t(H) * b / bands);
}

// The run's view for the threads, before they start.
void startView(State& s, int bands) {
    RunView& v = s.view;
    if (++s.run == 0) ++s.run;
    v.cmds = s.cmds.data();
    v.spans = s.spans.data();
    v.stretches = s.stretches.data();
    v.cmdCount = static_cast<int>(s.cmds.size());
    v.stretchCount = static_cast<int>(s.stretches.size());
    v.scratch = s.scratch.data();
    v.done = s.done.data();
    v.claimed = s.claimed.data();
    v.cuts = s.cuts.data();
    v.ranges = nullptr;
    v.workers = s.workers.data();
    v.bands = bands;
    v.run = s.run;
}

// Task i: the stretches first, then the bands.
void task(int self, int i) {
    State& s = state();
    const int jobs = s.view.stretchCount;
    if (i < jobs) makeStretch(s, self, i);
    else replayBand(s, self, i - jobs, 0, s.view.cmdCount);
}

// A streamed run, on one thread: whatever band has published commands it has not drawn and
// no other thread is drawing is drawn up to them, until the run is closed and all drawn.
void streamTask(int self, int i) {
    State& s = state();
    // A few threads follow the recording; the others would only wait beside them, taking
    // the machine from the thread that records, and sleep until it is done to draw the rest.
    if (i >= s.view.followers) {
        while (s.prework && !s.closed.load(std::memory_order_acquire)) {
            const int k = s.preworkNext.fetch_add(1, std::memory_order_relaxed);
            if (k >= s.preworkCount) break;
            s.prework(s.preworkContext, k);
        }
        s.closed.wait(false, std::memory_order_acquire);
    }
    for (int idle = 0;;) {
        const bool closed = s.closed.load(std::memory_order_acquire);
        const int published = s.published.load(std::memory_order_acquire);
        bool left = false, drew = false;
        const int bands = s.view.bands;
        for (int k = 0; k < bands; ++k) {
            const int b = (k + self * 4) % bands;  // threads start apart
            Progress& p = s.progress[static_cast<size_t>(b)];
            if (p.next.load(std::memory_order_acquire) >= published) continue;
            left = true;
            if (p.busy.exchange(true, std::memory_order_acquire)) continue;
            const int from = p.next.load(std::memory_order_relaxed);
            if (from < published) {
                replayBand(s, self, b, from, published);
                p.next.store(published, std::memory_order_release);
                drew = true;
            }
            p.busy.store(false, std::memory_order_release);
        }
        if (closed && !left) return;
        if (drew) idle = 0;
        else if (++idle < 256) relax();
        else std::this_thread::yield();
    }
}

bool clipRows(const SDL_Rect& dst, const SDL_Rect* clip, const SDL_Surface* frame, Cmd& c) {
    c.clip = clip ? *clip : SDL_Rect{0, 0, frame->w, frame->h};
    SDL_Rect whole{0, 0, frame->w, frame->h}, seen;
    if (!SDL_IntersectRect(&c.clip, &whole, &c.clip)) return false;
    if (!SDL_IntersectRect(&dst, &c.clip, &seen)) return false;
    c.dst = dst;
    c.y0 = seen.y;
    c.y1 = seen.y + seen.h;
    c.cost = seen.w;
    return true;
}

// Frame to frame: whether two commands draw the same pixels (an image by its pixels and its
// content version: an unknown version is the same as nothing).
bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameImage(const BandImage& a, const BandImage& b) {
    return a.version != 0 && a.version == b.version && a.pixels == b.pixels && a.w == b.w && a.h == b.h &&
           a.pitch == b.pitch && a.format == b.format;
}

bool sameCommand(const Cmd& a, const std::vector<Stretch>& as, const Cmd& b, const std::vector<Stretch>& bs) {
    if (a.kind != b.kind || a.alpha != b.alpha || a.plain != b.plain || a.blend != b.blend || a.mapped != b.mapped ||
        a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a ||
        a.y0 != b.y0 || a.y1 != b.y1 || !sameRect(a.dst, b.dst) || !sameRect(a.src, b.src) || !sameRect(a.clip, b.clip))
        return false;
    switch (a.kind) {
        case Cmd::Fill:
        case Cmd::BlendFill: return true;
        case Cmd::Rows: return false;  // what it draws is not in the list
        case Cmd::Copy: return sameImage(a.img, b.img);
        case Cmd::Stretched: {
            const Stretch& x = as[static_cast<size_t>(a.job)];
            const Stretch& y = bs[static_cast<size_t>(b.job)];
            return sameImage(x.src, y.src) && sameRect(x.srcRect, y.srcRect) && x.w == y.w && x.h == y.h;
        }
    }
    return false;
}

// The list begins by setting every pixel of the frame: what it draws does not depend on
// what the frame held before.
bool fillsWholeFrame(const State& s) {
    if (s.cmds.empty() || !s.frame) return false;
    const Cmd& c = s.cmds.front();
    const SDL_Rect whole{0, 0, s.frame->w, s.frame->h};
    SDL_Rect seen;
    return c.kind == Cmd::Fill && sameRect(c.clip, whole) && SDL_IntersectRect(&c.dst, &whole, &seen) &&
           sameRect(seen, whole);
}

// The rows where this list and the last differ. The two are paired from the front while their
// commands are the same, then from the back; whatever is left in the middle of either (the
// commands one list has and the other has not: an object come or gone) is unpaired. The rows
// of the unpaired commands, and of both commands of every pair that differs, are changed: on
// any other row both lists draw the same commands in the same order.
void changedSinceLast(State& s) {
    s.changed.reset(s.frame->h);
    const size_t nowCount = s.cmds.size(), wasCount = s.last.size();
    const size_t both = std::min(nowCount, wasCount);
    size_t front = 0;
    while (front < both && sameCommand(s.cmds[front], s.stretches, s.last[front], s.lastStretches)) ++front;
    const size_t back = both - front;  // pairs counted from the ends
    for (size_t k = 0; k < back; ++k) {
        const Cmd& now = s.cmds[nowCount - 1 - k];
        const Cmd& was = s.last[wasCount - 1 - k];
        if (sameCommand(now, s.stretches, was, s.lastStretches)) continue;
        s.changed.mark(was.y0, was.y1);
        s.changed.mark(now.y0, now.y1);
    }
    for (size_t i = front; i < nowCount - back; ++i) s.changed.mark(s.cmds[i].y0, s.cmds[i].y1);
    for (size_t i = front; i < wasCount - back; ++i) s.changed.mark(s.last[i].y0, s.last[i].y1);
}

// The list drawn: kept as the last one (its buffers swapped with the last's, so a steady
// frame allocates nothing), the list emptied for the next.
void endList(State& s, bool partial) {
    if (!s.cmds.empty()) {
        const bool whole = fillsWholeFrame(s);
        std::swap(s.cmds, s.last);
        std::swap(s.stretches, s.lastStretches);
        s.lastWork = s.work;
        if (!partial) s.changed.reset(s.frame ? s.frame->h : 0);
        noteListDrawn(whole, partial, s.changed);
    }
    s.cmds.clear();
    s.spans.clear();
    s.stretches.clear();
    s.scratchUsed = 0;
    s.mayCompare = false;
    s.prework = nullptr;
    s.preworkCount = 0;
    ++s.listsDrawn;
}

}  // namespace

static void finishStream(State& s);

void setBandFrame(SDL_Surface* frame) {
    State& s = state();
    forgetFrameRows();  // a new renderer, or a new frame: drawn whole first
    if (s.frame == frame) return;
    if (s.streaming) finishStream(s);
    s.cmds.clear();
    s.spans.clear();
    s.stretches.clear();
    s.scratchUsed = 0;
    for (auto& w : s.workers) freeWorker(w);
    s.workers.clear();
    s.frame = frame;
}

SDL_Surface* bandFrame() { return state().frame; }

void setBandCount(int n) {
    state().forced = std::clamp(n, 0, kMaxBands);
    forgetFrameRows();  // the next frame drawn whole on its bands
}

static int forcedCount(State& s) {
    if (s.forced < 0) {
        s.forced = 0;
        if (const char* e = std::getenv("HOLDLINE_DRAW_BANDS")) s.forced = std::clamp(std::atoi(e), 0, kMaxBands);
    }
    return s.forced;
}

// Threads that draw: the machine's cores but one, up to a few (both cores of two).
static int threadCount() {
    static const int n = [] {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(cores > 2 ? cores - 1 : cores, 1, kMaxThreads);
    }();
    int forced = forcedCount(state());
    return forced > 0 ? std::min(forced, kMaxThreads) : n;
}

int bandCount() {
    State& s = state();
    int rows = s.frame ? s.frame->h : 0;
    int forced = forcedCount(s);
    if (forced > 0) return std::clamp(forced, 1, std::max(1, rows));
    // Four bands a thread: a thread that the system keeps waiting (the machine may be busy)
    // leaves its other bands to the rest.
    int n = threadCount();
    return n == 1 ? 1 : std::clamp(rows / kMinAutoRows, 1, 4 * n);
}

bool bandCountForced() { return forcedCount(state()) > 0; }

bool bandImageOf(SDL_Texture* tex, BandImage& out) {
    int access = 0, w = 0, h = 0;
    Uint32 format = 0;
    if (!tex || SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(tex);
    out = {pixels, w, h, pitch, format, textureVersion(tex, pixels)};
    return pixels != nullptr;
}

// A crowded run is drawn while it is still being recorded: once what it has recorded is worth
// the threads (or the count is forced), the bands start on the commands so far and follow
// the recording as it goes, so the frame is drawn by the time the last command is in. Every
// band still draws every command in the order recorded: the same pixels.
constexpr int kPublishEvery = 16;  // commands recorded between two looks of the bands

static void startStream(State& s) {
    const int bands = bandCount();
    const int threads = std::min(bands, threadCount());
    if (threads < 2 || !prepareWorkers(s, threads)) {
        s.noStream = true;
        return;
    }
    if (SDL_Renderer* r = renderer()) SDL_RenderFlush(r);  // what SDL has queued comes first
    bandsWillDraw(s.frame);
    // What the bands read does not move while they draw: room made now.
    if (s.scratch.size() < s.scratchUsed)  // with room for more stretches to come
        s.scratch.resize(std::min(kScratchLimit, std::max({s.scratchUsed, 2 * s.scratch.size(), size_t{1} << 16})));
    if (s.cmds.capacity() < 4096) s.cmds.reserve(4096);
    s.spans.reserve(s.cmds.capacity());
    if (s.stretches.capacity() < 64) s.stretches.reserve(64);
    if (s.done.size() < s.stretches.capacity()) {
        std::vector<std::atomic<uint32_t>> more(s.stretches.capacity()), claims(s.stretches.capacity());
        s.done.swap(more);  // the numbers start again from 0, below every run's
        s.claimed.swap(claims);
    }
    cutEven(s, bands);
    for (int b = 0; b < bands; ++b) {
        s.progress[static_cast<size_t>(b)].next.store(0, std::memory_order_relaxed);
        s.progress[static_cast<size_t>(b)].busy.store(false, std::memory_order_relaxed);
    }
    startView(s, bands);
    s.view.threads = threads;
    s.view.followers = static_cast<int>(2 + int64_t(s.frame->w) * s.frame->h / kPixelsPerFollower);
    s.closed.store(false, std::memory_order_relaxed);
    s.published.store(static_cast<int>(s.cmds.size()), std::memory_order_release);
    s.streaming = true;
    s.pool.launch(threads, threads - 1, streamTask);
}

// The streamed run closed, this thread drawing with the others until it is drawn.
static void finishStream(State& s) {
    s.published.store(static_cast<int>(s.cmds.size()), std::memory_order_release);
    s.closed.store(true, std::memory_order_release);
    s.closed.notify_all();
    streamTask(0, 0);
    s.pool.join();
    s.streaming = false;
    endList(s, false);
}

// Before a command the streamed run cannot take without moving what the bands read (the list
// or the stretches grown, the scratch too small): the run is drawn out first.
// Only what ran out grows, so a frame short of scratch does not double the lists every time.
static void makeRoom(State& s, bool stretch, size_t scratchNeed) {
    if (!s.streaming) return;
    const bool listFull = s.cmds.size() == s.cmds.capacity() || s.spans.size() == s.spans.capacity();
    const bool stretchesFull =
        stretch && (s.stretches.size() == s.stretches.capacity() || s.stretches.size() >= s.done.size());
    const bool scratchFull = stretch && s.scratchUsed + scratchNeed > s.scratch.size();
    if (!listFull && !stretchesFull && !scratchFull) return;
    const size_t scratchWanted = s.scratchUsed + scratchNeed;
    // Twice the room of the lists that ran out, taken before the run is drawn out: drawing it
    // keeps it as the last list and hands its room over, so room asked of the list after
    // that would grow the older one's, frame after frame. The last list is given the same
    // room: the two trade places every frame, and the next frame's list is that one.
    const size_t cmdsWanted = 2 * s.cmds.capacity(), stretchesWanted = 2 * s.stretches.capacity();
    finishStream(s);
    if (listFull) {
        s.cmds.reserve(cmdsWanted);
        s.last.reserve(cmdsWanted);
        s.spans.reserve(s.cmds.capacity());
    }
    if (stretchesFull) {
        s.stretches.reserve(stretchesWanted);
        s.lastStretches.reserve(stretchesWanted);
    }
    if (scratchFull)  // nothing reads the scratch now: the next stream starts with room for all of this
        s.scratch.resize(std::min(kScratchLimit, std::max({scratchWanted, 2 * s.scratch.size(), size_t{1} << 16})));
}

static void afterRecord(State& s, const Cmd& c) {
    s.work += int64_t(c.cost) * (c.y1 - c.y0);
    const int n = static_cast<int>(s.cmds.size());
    if (s.streaming) {
        if (n % kPublishEvery == 0) s.published.store(n, std::memory_order_release);
        return;
    }
    // A light list on a frame that holds the last one is drawn once recorded, where it
    // differs from the last (whatever the band count); a heavy one is streamed as before.
    if (n == 1) s.mayCompare = s.lastWork < kMinThreadedWork && mayDrawChangedRows();
    const int forced = forcedCount(s);
    if (s.noStream || forced == 1 || ((forced == 0 || s.mayCompare) && s.work < kMinThreadedWork)) return;
    startStream(s);
}

void bandFill(const SDL_Rect& dst, SDL_Color c, const SDL_Rect* clip) {
    State& s = state();
    Cmd cmd;
    if (!s.frame || dst.w <= 0 || dst.h <= 0 || !clipRows(dst, clip, s.frame, cmd)) return;
    cmd.kind = Cmd::Fill;
    cmd.color = c;
    cmd.mapped = SDL_MapRGBA(s.frame->format, c.r, c.g, c.b, c.a);
    cmd.cost = std::max(1, cmd.cost / 4);
    makeRoom(s, false, 0);
    s.cmds.push_back(cmd);
    s.spans.push_back({cmd.y0, cmd.y1});
    afterRecord(s, cmd);
}

bool bandBlendFill(const SDL_Rect& dst, SDL_Color c, const SDL_Rect* clip) {
    State& s = state();
    if (!s.frame) return false;
    const SDL_PixelFormat* f = s.frame->format;
    if (f->BytesPerPixel != 4 || !f->Amask || f->Rloss || f->Gloss || f->Bloss || f->Aloss) return false;
    Cmd cmd;
    if (dst.w <= 0 || dst.h <= 0 || !clipRows(dst, clip, s.frame, cmd)) return true;
    cmd.kind = Cmd::BlendFill;
    cmd.color = c;
    cmd.cost = std::max(1, cmd.cost / 2);
    makeRoom(s, false, 0);
    s.cmds.push_back(cmd);
    s.spans.push_back({cmd.y0, cmd.y1});
    afterRecord(s, cmd);
    return true;
}

bool bandCopy(const BandImage& img, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod, SDL_BlendMode blend,
              const SDL_Rect* clip) {
    State& s = state();
    if (!s.frame || !img.pixels) return false;
    Cmd cmd;
    if (dst.w <= 0 || dst.h <= 0 || !clipRows(dst, clip, s.frame, cmd)) return true;  // nothing seen
    cmd.blend = blend;
    cmd.color = mod;
    const size_t kinds = s.kinds.size();
    cmd.view = kindIndex(s, {img.format, blend, (mod.r & mod.g & mod.b) != 255, mod.a != 255});
    if (s.streaming && s.kinds.size() != kinds) finishStream(s);  // the threads have no header for it yet
    if ((mod.r & mod.g & mod.b & mod.a) == 255 && s.frame->format->BytesPerPixel == 4) {
        if (blend == SDL_BLENDMODE_BLEND) cmd.alpha = alphaBlitOf(img.format, s.frame->format->format);
        else if (blend == SDL_BLENDMODE_NONE) cmd.plain = img.format == s.frame->format->format;
    }
    if (src.w == dst.w && src.h == dst.h) {
        cmd.kind = Cmd::Copy;
        cmd.src = src;
        cmd.img = img;
        makeRoom(s, false, 0);
    } else {
        // SDL stretches a texture whose copy is clipped by a clip rectangle as clipped; only
        // whole stretches are taken here.
        if (clip) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&dst, clip, &in) || in.w != dst.w || in.h != dst.h) return false;
        }
        size_t need = size_t(dst.w) * size_t(dst.h);
        if (s.scratchUsed + need > kScratchLimit) return false;
        const size_t formats = s.stretchFormats.size();
        const int formatIndex = stretchFormatIndex(s, img.format);
        if (s.streaming && s.stretchFormats.size() != formats) finishStream(s);
        makeRoom(s, true, need);
        Stretch st;
        st.src = img;
        st.srcRect = src;
        st.w = dst.w;
        st.h = dst.h;
        st.offset = s.scratchUsed;
        st.formatIndex = formatIndex;
        s.scratchUsed += need;
        cmd.kind = Cmd::Stretched;
        cmd.job = static_cast<int>(s.stretches.size());
        cmd.src = {0, 0, dst.w, dst.h};
        s.stretches.push_back(st);
    }
    s.cmds.push_back(cmd);
    s.spans.push_back({cmd.y0, cmd.y1});
    afterRecord(s, cmd);
    return true;
}

bool bandRows(int y0, int y1, int cost, BandRowsFn draw, void* context) {
    State& s = state();
    if (!s.frame || s.cmds.empty() || !draw) return false;
    Cmd cmd;
    const SDL_Rect rows{0, y0, s.frame->w, y1 - y0};
    if (y1 <= y0 || !clipRows(rows, nullptr, s.frame, cmd)) return true;  // no row of the frame
    cmd.kind = Cmd::Rows;
    cmd.cost = std::max(1, cost);
    cmd.rowsFn = draw;
    cmd.context = context;
    makeRoom(s, false, 0);
    s.cmds.push_back(cmd);
    s.spans.push_back({cmd.y0, cmd.y1});
    afterRecord(s, cmd);
    return true;
}

void bandPrework(void (*work)(void*, int), void* context, int count) {
    State& s = state();
    if (s.streaming) return;  // the threads are already past it
    s.prework = work;
    s.preworkContext = context;
    s.preworkCount = work ? count : 0;
    s.preworkNext.store(0, std::memory_order_relaxed);
}

bool bandsPending() { return !state().cmds.empty(); }

uint64_t bandListsDrawn() { return state().listsDrawn; }

// The changed rows cut into pieces no taller than a band of the whole frame, so that a
// large change still spreads over the threads; false when most of the frame changed (drawn
// whole, in the usual bands).
static bool cutChangedRows(State& s, int bands) {
    const int H = s.frame->h;
    if (2 * s.changed.count() > H) return false;
    const int most = std::max(1, (H + bands - 1) / bands);
    s.ranges.clear();
    for (const RowSpan& r : s.changed.spans())
        for (int y = r.y0; y < r.y1; y += most) s.ranges.push_back({y, std::min(r.y1, y + most)});
    return true;
}

void drawBands(SDL_Renderer* sdl) {
    State& s = state();
    s.noStream = false;
    if (s.streaming) {
        finishStream(s);
        s.work = 0;
        return;
    }
    if (sdl) SDL_RenderFlush(sdl);  // what SDL has queued comes first
    bool partial = false;
    if (!s.cmds.empty() && s.frame) {
        bandsWillDraw(s.frame);
        if (s.scratch.size() < s.scratchUsed) s.scratch.resize(s.scratchUsed);
        if (s.done.size() < s.stretches.size()) {
            std::vector<std::atomic<uint32_t>> more(s.stretches.size() * 2), claims(s.stretches.size() * 2);
            s.done.swap(more);  // the numbers start again from 0, below every run's
            s.claimed.swap(claims);
        }
        int bands = bandCount();
        // Only the rows where this list differs from the last, when the frame holds the last.
        partial = s.mayCompare && mayDrawChangedRows();
        if (partial) {
            changedSinceLast(s);
            partial = cutChangedRows(s, bands);
        }
        const int pieces = partial ? static_cast<int>(s.ranges.size()) : bands;
        if (bands > 1 && forcedCount(s) == 0) {
            int64_t work = 0;
            for (const Cmd& c : s.cmds) work += int64_t(c.cost) * (c.y1 - c.y0);
            for (const Stretch& st : s.stretches) work += int64_t(st.w) * st.h;
            if (partial) work = work * s.changed.count() / std::max(1, s.frame->h);
            if (work < kMinThreadedWork) bands = 1;
        }
        int threads = std::min(partial ? std::min(bands, pieces) : bands, threadCount());
        if (!prepareWorkers(s, threads)) threads = 1;
        if (pieces > 0 && (threads > 1 || prepareWorkers(s, 1))) {
            if (partial) {
                // Each piece a band of its own; a stretch is made when a piece first draws it.
                startView(s, pieces);
                s.view.threads = threads;
                s.view.ranges = s.ranges.data();
                s.view.stretchCount = 0;
                s.pool.run(threads, pieces, task);
            } else {
                cutBands(s, bands);
                startView(s, bands);
                s.view.threads = threads;
                s.pool.run(threads, static_cast<int>(s.stretches.size()) + bands, task);
            }
        }
    }
    endList(s, partial);
    s.work = 0;
}

namespace {
void (*g_lent)(void*, int) = nullptr;
void* g_lentContext = nullptr;
void lentTask(int, int i) { g_lent(g_lentContext, i); }
}  // namespace

bool runOnBandThreads(int count, void (*task)(void*, int), void* context) {
    State& s = state();
    if (s.streaming || s.pool.size() < 2) return false;
    g_lent = task;
    g_lentContext = context;
    s.pool.run(s.pool.size(), count, lentTask);
    return true;
}

void releaseBands() {
    State& s = state();
    if (s.streaming) finishStream(s);
    s.pool.stop();
    for (auto& w : s.workers) freeWorker(w);
    s.workers.clear();
    s.kinds.clear();
    s.stretchFormats.clear();
    s.cmds = {};
    s.spans = {};
    s.stretches = {};
    s.last = {};
    s.lastStretches = {};
    s.mayCompare = false;
    forgetFrameRows();
    s.scratch = {};
    s.scratchUsed = 0;
    s.frame = nullptr;
}

}  // namespace rt::detail
