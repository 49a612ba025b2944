#include "runtime/render/detail/Frame.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/Ui.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/ChannelMap.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/FrameRows.h"
#include "runtime/render/detail/Outlines.h"
#include "runtime/render/detail/ScreenFrame.h"
#include "runtime/render/detail/Text.h"

namespace rt::detail {

namespace {

struct Item {
    Renderer* r;
    int layer;
    int order;
    float z;
    uint64_t serial;
    size_t seq;
    bool clipOn;
    SDL_Rect clip;
};

SDL_Rect intersect(SDL_Rect a, SDL_Rect b) {
    SDL_Rect out{0, 0, 0, 0};
    if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) return {0, 0, 0, 0};
    return out;
}

struct Gatherer {
    DrawContext::Impl& im;
    uint32_t mask;
    std::vector<Item>& items;  // reused from frame to frame (see itemsOfPass)
    Rect view;                 // world rect seen by the camera

    SDL_Rect pixelRectOf(const ScrollView& sv) const {
        Vec2 c[4];
        sv.worldCorners(c);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (auto& w : c) {
            Vec2 p = im.toPixel(w);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return {0, 0, 0, 0};
        int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
        int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
        return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }

    // The object's own renderers; false when it is not drawn (nor its children). `view`: its
    // scroll view, whose content is clipped to it.
    bool visitOwn(Object& o, bool clipOn, SDL_Rect clip, ScrollView*& view) {
        if (!o.activeSelf() || o.isBeingDestroyed()) return false;
        bool onLayer = (mask >> (o.layer() & 31)) & 1u;
        view = nullptr;
        bool drawn = false;
        // Most objects of a crowd hold no renderer (bodies, shadows and bars are children).
        if (o.componentKinds() & Component::kRenderer) for (auto& c : o.components()) {
            const Kinds k = kindsOf(*c);
            if (!k.renderer) continue;
            auto* r = static_cast<Renderer*>(c.get());
            if (!r->enabled() || !r->isAlive()) continue;
            if (k.scrollView) view = static_cast<ScrollView*>(r);
            if (!onLayer) continue;
            Rect b;
            if (r->worldBounds(b)) {
                if (b.x > this->view.x + this->view.w || b.x + b.w < this->view.x || b.y > this->view.y + this->view.h ||
                    b.y + b.h < this->view.y)
                    continue;
            }
            items.push_back({r, Layers::sortingLayerIndex(r->sortingLayer), r->sortingOrder, r->sortZ(), o.serial(),
                             items.size(), clipOn, clip});
            drawn = true;
        }
        // Its placement kept now, for its renderers' drawing (texts are not culled, so nothing
        // else here asks for it).
        if (drawn) (void)o.transform().localToWorld();
        return true;
    }

    // Children from .. to - 1 of an object drawn, with its scroll view (or null).
    void visitChildren(const Object& o, ScrollView* view, bool clipOn, SDL_Rect clip, size_t from, size_t to) {
        Object* content = view ? view->content : nullptr;
        const auto& kids = o.children();
        for (size_t i = from; i < to; ++i) {
            Object* ch = kids[i];
            // Fetched while this one is visited: the next objects, and the first component
            // of the one after this (its object was asked for a step ago).
            if (i + 2 < kids.size()) __builtin_prefetch(kids[i + 2]);
            if (i + 1 < kids.size() && !kids[i + 1]->components().empty())
                __builtin_prefetch(kids[i + 1]->components().front().get());
            if (ch == content) {
                SDL_Rect pr = pixelRectOf(*view);
                visit(*ch, true, clipOn ? intersect(clip, pr) : pr);
            } else {
                visit(*ch, clipOn, clip);
            }
        }
    }

    void visit(Object& o, bool clipOn, SDL_Rect clip) {
        ScrollView* view = nullptr;
        if (visitOwn(o, clipOn, clip, view)) visitChildren(o, view, clipOn, clip, 0, o.children().size());
    }
};

// A crowded pass is gathered on the bands' threads, in pieces: runs of whole roots, and the
// children of a root with many of them in runs of their own (the root itself visited first,
// here). Each piece is walked into a list of its own; the lists are joined in the order of
// the pieces, which is the order of one walk, so the draw list is the one a single walk makes.
// A walk only writes the world placements it keeps of the objects it visits, and no object
// is in two pieces (a split root's placement is kept before its children's pieces start).
constexpr size_t kPieceObjects = 160;      // objects (roots with their children, or children) a piece
constexpr size_t kSplitChildren = 2 * kPieceObjects;
constexpr size_t kMaxPieces = 64;
// Passes of fewer renderers (in their last frame) are gathered and sorted on this thread
// unless the band count is forced: waking the threads for a main screen would cost more of
// the machine than it saves.
constexpr size_t kThreadedItems = 2500;

struct Piece {
    const std::vector<Object*>* list = nullptr;  // roots, or a root's children
    const Object* parent = nullptr;              // null: roots
    ScrollView* view = nullptr;
    size_t from = 0, to = 0;
    bool walked = false;  // filled already (a split root's own renderers)
};

struct PieceWalk {
    Gatherer* g;
    Piece pieces[kMaxPieces];
    std::vector<Item> lists[kMaxPieces];  // kept between frames
    int count = 0;
};

void walkPiece(void* context, int index) {
    auto& w = *static_cast<PieceWalk*>(context);
    const Piece& p = w.pieces[index];
    if (p.walked) return;
    Gatherer g{w.g->im, w.g->mask, w.lists[index], w.g->view};
    if (p.parent) {
        g.visitChildren(*p.parent, p.view, false, {}, p.from, p.to);
    } else {
        for (size_t i = p.from; i < p.to; ++i) g.visit(*(*p.list)[i], false, {});
    }
}

// The scene's roots gathered into g.items, on the bands' threads when `threaded`.
void gatherRoots(Gatherer& g, const std::vector<Object*>& roots, bool threaded) {
    if (!threaded) {
        for (Object* root : roots) g.visit(*root, false, {});
        return;
    }
    static PieceWalk w;
    w.g = &g;
    w.count = 0;
    auto open = [&]() -> Piece& {
        Piece& p = w.pieces[w.count];
        w.lists[w.count].clear();
        p = {};
        ++w.count;
        return p;
    };
    size_t runFrom = 0, runObjects = 0;
    auto closeRun = [&](size_t to) {
        if (to > runFrom) {
            Piece& p = open();
            p.list = &roots;
            p.from = runFrom;
            p.to = to;
        }
        runFrom = to;
        runObjects = 0;
    };
    for (size_t i = 0; i < roots.size(); ++i) {
        Object& root = *roots[i];
        const size_t kids = root.children().size();
        // Room for the root's own piece and its children's, and the run after them.
        if (kids >= kSplitChildren && w.count + 3 <= static_cast<int>(kMaxPieces)) {
            closeRun(i);
            runFrom = i + 1;
            Piece& own = open();
            own.walked = true;
            Gatherer first{g.im, g.mask, w.lists[w.count - 1], g.view};
            ScrollView* view = nullptr;
            if (!first.visitOwn(root, false, {}, view)) continue;
            (void)root.transform().localToWorld();  // kept now: its children's pieces read it
            const size_t room = kMaxPieces - 1 - static_cast<size_t>(w.count);
            const size_t per = std::max(kPieceObjects, (kids + room - 1) / room);
            for (size_t from = 0; from < kids; from += per) {
                Piece& p = open();
                p.list = &root.children();
                p.parent = &root;
                p.view = view;
                p.from = from;
                p.to = std::min(kids, from + per);
            }
            continue;
        }
        runObjects += 1 + kids;
        if (runObjects >= kPieceObjects && w.count + 1 < static_cast<int>(kMaxPieces)) closeRun(i + 1);
    }
    closeRun(roots.size());
    if (!runOnBandThreads(w.count, walkPiece, &w))
        for (int i = 0; i < w.count; ++i) walkPiece(&w, i);
    for (int i = 0; i < w.count; ++i)
        for (const Item& it : w.lists[i]) {
            g.items.push_back(it);
            g.items.back().seq = g.items.size() - 1;
        }
}

bool isImageEffect(const Component& c) {
    if (dynamic_cast<const Camera*>(&c) || dynamic_cast<const Renderer*>(&c)) return false;
    std::string_view t = c.typeName();
    return !(t == "AudioSource" || t == "BoxCollider2D" || t == "UiButton" || t == "LayoutGroup");
}

bool hasImageEffects(const Object& o) {
    for (auto& c : o.components())
        if (c->enabled() && isImageEffect(*c)) return true;
    return false;
}

// Whether every image effect of the object only draws over the image as it is.
bool drawsOnlyOver(const Object& o) {
    for (auto& c : o.components())
        if (c->enabled() && isImageEffect(*c) && !c->drawsOverImage()) return false;
    return true;
}

// Whether every image effect of the object draws only through Graphics::blit.
bool drawsThroughBlitOnly(const Object& o) {
    for (auto& c : o.components())
        if (c->enabled() && isImageEffect(*c) && !c->drawsThroughBlitOnly()) return false;
    return true;
}

int g_depth = 0;  // nesting of camera passes (a hook may render another camera)

// The draw list of a pass at the current nesting, kept between frames: gathering a frame
// allocates nothing once the lists have grown to the scene's size.
std::vector<Item>& itemsOfPass() {
    static std::vector<Item> lists[6];
    auto& l = lists[std::clamp(g_depth, 0, 5)];
    l.clear();
    return l;
}

// Whether a clear colour is transparent black in the target's bytes.
bool toNothing(Color bg) {
    bg = bg.clamped();
    auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255.f)); };
    return b(bg.r) == 0 && b(bg.g) == 0 && b(bg.b) == 0 && b(bg.a) == 0;
}

// The draw order of an item as one key compared field by field: sorting layer, order in
// layer, farther z first, creation order, then the order gathered (which the walk gives the
// components of one object, and which makes every key distinct).
struct DrawKey {
    uint64_t layerOrder;  // layer, then order, each flipped at its sign bit to compare unsigned
    uint32_t nearness;    // grows as z falls: farther first
    uint32_t seq;
    uint64_t serial;
    bool operator<(const DrawKey& o) const {
        if (layerOrder != o.layerOrder) return layerOrder < o.layerOrder;
        if (nearness != o.nearness) return nearness < o.nearness;
        if (serial != o.serial) return serial < o.serial;
        return seq < o.seq;
    }
};

DrawKey drawKey(const Item& it) {
    auto flipSign = [](int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; };
    uint32_t bits;
    const float z = it.z == 0 ? 0.f : it.z;  // -0 and 0 are one depth
    std::memcpy(&bits, &z, sizeof bits);
    // Bits of a float that order as the float does: negatives reversed, positives above.
    const uint32_t ordered = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return {uint64_t(flipSign(it.layer)) << 32 | flipSign(it.order), ~ordered, static_cast<uint32_t>(it.seq), it.serial};
}

// The number of renderers a pass at the current nesting drew in its last frame.
size_t& lastItemsOfPass() {
    static size_t counts[6] = {};
    return counts[std::clamp(g_depth, 0, 5)];
}

std::vector<DrawKey>& keysOfPass() {
    static std::vector<DrawKey> lists[6];
    auto& l = lists[std::clamp(g_depth, 0, 5)];
    l.clear();
    return l;
}

// The keys of a crowded pass are made and sorted in runs on the bands' threads, then merged
// here: every key is distinct, so the merged list is the one a single sort gives.
constexpr int kSortRuns = 8;

struct SortRuns {
    const std::vector<Item>* items;
    DrawKey* keys;
    size_t bounds[kSortRuns + 1];
};

void sortRun(void* context, int index) {
    auto& r = *static_cast<SortRuns*>(context);
    const size_t from = r.bounds[index], to = r.bounds[index + 1];
    for (size_t i = from; i < to; ++i) r.keys[i] = drawKey((*r.items)[i]);
    std::sort(r.keys + from, r.keys + to);
}

void sortKeys(const std::vector<Item>& items, std::vector<DrawKey>& keys, bool threaded) {
    const size_t n = items.size();
    if (!threaded || n < 2 * kSortRuns) {
        for (const Item& it : items) keys.push_back(drawKey(it));
        std::sort(keys.begin(), keys.end());
        return;
    }
    keys.resize(n);
    static SortRuns runs;
    runs.items = &items;
    runs.keys = keys.data();
    for (int i = 0; i <= kSortRuns; ++i) runs.bounds[i] = n * static_cast<size_t>(i) / kSortRuns;
    if (!runOnBandThreads(kSortRuns, sortRun, &runs))
        for (int i = 0; i < kSortRuns; ++i) sortRun(&runs, i);
    // Merged two runs at a time, back and forth between the keys and a list kept for it.
    static std::vector<DrawKey> other;
    other.resize(n);
    DrawKey* from = keys.data();
    DrawKey* to = other.data();
    for (int width = 1; width < kSortRuns; width *= 2) {
        for (int i = 0; i < kSortRuns; i += 2 * width) {
            const size_t a = runs.bounds[i], m = runs.bounds[std::min(i + width, kSortRuns)];
            const size_t b = runs.bounds[std::min(i + 2 * width, kSortRuns)];
            std::merge(from + a, from + m, from + m, from + b, to + a);
        }
        std::swap(from, to);
    }
    if (from != keys.data()) std::copy(from, from + n, keys.data());
}

// The pass's renderers drawn in their order (counted in the frame's statistics unless they
// were counted already: a pass drawn again).
void drawItems(DrawContext::Impl& im, std::vector<Item>& items, bool count = true, bool threaded = false) {
    std::vector<DrawKey>& keys = keysOfPass();
    sortKeys(items, keys, threaded);
    DrawContext dc(im);
    // In draw order the renderers lie all over memory: each is fetched a few turns before it
    // is drawn, and its object (with its placement) a little later, once the renderer is in.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < keys.size() && k < kAhead; ++k) __builtin_prefetch(items[keys[k].seq].r);
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k + kAhead < keys.size()) __builtin_prefetch(items[keys[k + kAhead].seq].r);
        if (k + kAhead / 2 < keys.size()) __builtin_prefetch(items[keys[k + kAhead / 2].seq].r->object());
        const Item& it = items[keys[k].seq];
        if (!it.r->isAlive()) continue;
        im.setClip(it.clipOn, it.clip);
        const Material* m = it.r->sharedMaterial.get();
        if (m != im.material) {
            im.flush();
            im.material = m;
        }
        it.r->draw(dc);
        if (count) countRenderer();
    }
    im.flush();
    im.setClip(false, {});
}

// `aspect`: the width / height of the world rectangle the camera shows, stretched over the
// whole target (the layout's aspect on the screen, else the target's own).
// `leaveOpen`: the frame's list (when drawn in bands) is left for the camera's effects to add
// to; the caller draws it.
void drawPass(Camera& cam, SDL_Renderer* sdl, RenderTexture* dest, SDL_Texture* target, int tw, int th, float aspect,
              bool leaveOpen = false) {
    if (bandsPending()) drawBands(sdl);  // a list left open before (a hook rendering a camera) is drawn first
    SDL_SetRenderTarget(sdl, target);
    SDL_RenderSetClipRect(sdl, nullptr);
    DrawContext::Impl im;
    im.sdl = sdl;
    im.cam = &cam;
    im.software = isSoftwareRenderer();
    im.targetW = tw;
    im.targetH = th;
    // Straight onto the software frame: drawn in bands.
    if (SDL_Surface* f = bandFrame(); f && im.software && !target && f->w == tw && f->h == th) {
        int ow = 0, oh = 0;
        im.bands = SDL_GetRendererOutputSize(sdl, &ow, &oh) == 0 && ow == tw && oh == th;
    } else if (f && im.software && f->w == tw && f->h == th) {
        im.bands = screenTargetInBands(target);  // the layout's frame, on an output of another shape
    }
    float S = cam.orthographicSize;
    im.ppu = (S > 0 && std::isfinite(S)) ? static_cast<float>(th) / (2 * S) : 0;
    im.ppuX = im.ppu;
    if (aspect > 0 && std::isfinite(aspect) && th > 0 && im.ppu > 0) im.ppuX = static_cast<float>(tw) / (2 * S * aspect);
    Vec3 p = cam.transform().position();
    im.camX = p.x;
    im.camY = p.y;
    // A pass as crowded as a heavy battle is gathered and sorted on the bands' threads too.
    size_t& lastItems = lastItemsOfPass();
    const bool threaded = im.bands && bandCount() > 1 && (lastItems >= kThreadedItems || bandCountForced());
    Gatherer g{im, cam.cullingMask, itemsOfPass(), {}};
    if (im.ppu > 0) {
        float halfW = tw * 0.5f / im.ppuX, halfH = th * 0.5f / im.ppu;
        g.view = Rect{p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
        Scene& scene = cam.object()->scene();
        if (cam.cullingMask & scene.layersEverUsed()) gatherRoots(g, scene.roots(), threaded);
        lastItems = g.items.size();
    }
    bool cleared = false;  // to transparent black
    if (dest) dest->channelsDrawn = false;
    if (dest && dest->drawChannels && RenderSystem::channelBuffers() && cam.clearFlags == Camera::SolidColor &&
        toNothing(cam.backgroundColor) && dest->channelMap().worthTrying()) {
        // An outline buffer kept as channel numbers: emptied, then its shapes written in. When
        // one of them cannot be, the pass is drawn again the usual way.
        ChannelMap& map = dest->channelMap();
        map.begin(tw, th);
        im.channels = &map;
        if (im.ppu > 0) drawItems(im, g.items, true, threaded);
        im.channels = nullptr;
        map.tried(!im.channelsRefused);
        if (!im.channelsRefused) {
            countChannelPass();
            dest->channelsDrawn = true;
            outlineBufferDrawn(*dest);
            return;
        }
    }
    if (cam.clearFlags == Camera::SolidColor) {
        Color bg = cam.backgroundColor.clamped();
        auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255.f)); };
        bool toBlank = toNothing(bg);
        // A texture that holds nothing and is to hold nothing again needs no clearing; one
        // cleared to nothing before needs clearing only where it has been drawn on since.
        if (im.bands) {
            bandFill({0, 0, tw, th}, {b(bg.r), b(bg.g), b(bg.b), b(bg.a)}, nullptr);
        } else if (!(dest && dest->blank && toBlank && g.items.empty())) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, b(bg.r), b(bg.g), b(bg.b), b(bg.a));
            const RenderTexture::Area ink = dest ? dest->ink : RenderTexture::Area{};
            const SDL_Rect area{ink.x0, ink.y0, std::min(ink.x1, tw) - ink.x0, std::min(ink.y1, th) - ink.y0};
            if (toBlank && (area.x > 0 || area.y > 0 || area.x + area.w < tw || area.y + area.h < th)) {
                if (area.w > 0 && area.h > 0) SDL_RenderFillRect(sdl, &area);
            } else {
                SDL_RenderClear(sdl);
            }
        }
        if (dest) {
            dest->blank = toBlank && g.items.empty();
            if (!toBlank) dest->inkAll();
        }
        cleared = toBlank;
    } else if (dest && !g.items.empty()) {
        dest->blank = false;
        dest->inkAll();
    }
    if (im.ppu <= 0) {
        if (dest && cleared) dest->ink = {0, 0, 0, 0};
        if (im.bands && !leaveOpen) drawBands(sdl);
        return;
    }
    drawItems(im, g.items, !im.channelsRefused, threaded);
    if (dest && cleared) {
        // What was drawn, a pixel wider all round (quads touch the pixels they cross).
        auto edge = [](float v, int limit) { return std::clamp(static_cast<int>(std::floor(v)), 0, limit); };
        RenderTexture::Area& a = dest->ink;
        if (im.inkX0 > im.inkX1) {
            a = {0, 0, 0, 0};
        } else {
            a.x0 = edge(im.inkX0 - 1, tw), a.y0 = edge(im.inkY0 - 1, th);
            a.x1 = edge(im.inkX1 + 2, tw), a.y1 = edge(im.inkY1 + 2, th);
        }
    }
    if (im.bands && !leaveOpen) drawBands(sdl);
}

}  // namespace

Kinds kindsOf(const Component& c) {
    const uint8_t k = c.kindBits();
    return {(k & Component::kRenderer) != 0, (k & Component::kScrollView) != 0, (k & Component::kLayoutGroup) != 0,
            (k & Component::kCamera) != 0};
}

SDL_Texture* targetOf(RenderTexture* t) { return t ? static_cast<SDL_Texture*>(t->nativeHandle()) : screenTarget(); }

void layoutPass(Scene& scene, std::vector<Camera*>* cameras) {
    // Gathered first, then arranged (groups, then scroll views), in lists kept between
    // frames so a step allocates nothing here. The cameras of the frame come in the same walk.
    static std::vector<LayoutGroup*> groups;
    static std::vector<ScrollView*> views;
    static std::vector<Camera*> noCameras;
    groups.clear();
    views.clear();
    std::vector<Camera*>& cams = cameras ? *cameras : noCameras;
    cams.clear();
    const uint8_t wanted = Component::kLayoutGroup | Component::kScrollView | (cameras ? Component::kCamera : 0);
    scene.forEachActive([wanted, &cams](Object& o) {
        if (!(o.componentKinds() & wanted)) return;
        for (auto& c : o.components()) {
            const Kinds k = kindsOf(*c);
            if (k.camera && (wanted & Component::kCamera)) cams.push_back(static_cast<Camera*>(c.get()));
            if (c->isBeingDestroyed()) continue;
            if (k.layoutGroup) groups.push_back(static_cast<LayoutGroup*>(c.get()));
            if (k.scrollView) views.push_back(static_cast<ScrollView*>(c.get()));
        }
    });
    for (auto* lg : groups)
        if (lg->enabled()) lg->layout();
    for (auto* sv : views)
        if (sv->enabled()) sv->applyScroll();
}

void renderCamera(Camera& cam) {
    SDL_Renderer* sdl = renderer();
    if (!sdl || !cam.object()) return;
    if (g_depth > 4) {
        Log::error("render: cameras nested too deeply; pass skipped");
        return;
    }
    ++g_depth;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    Object& o = *cam.object();
    // Hooks before culling (they may change what is drawn, or render other cameras).
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->isActiveAndEnabled() && c != &cam) c->onPreCull(cam);
    }
    if (!cam.isAlive()) {
        SDL_SetRenderTarget(sdl, previous);
        --g_depth;
        return;
    }
    RenderTexture* dest = cam.targetTexture;
    int tw = cam.pixelWidth(), th = cam.pixelHeight();
    float aspect = th > 0 ? static_cast<float>(tw) / static_cast<float>(th) : 0.f;
    if (!dest) screenTargetSize(sdl, tw, th);
    if (hasImageEffects(o) && drawsOnlyOver(o)) {
        // Effects that only draw over the image: the camera draws straight into its target.
        // Those drawing only by blit note themselves what they draw onto the screen (with
        // nothing to draw, the frame stays as its list drew it); others may draw anything.
        // Those drawing only by blit may add what they draw to the frame's list: it is left open
        // for them until they are done.
        const bool blitOnly = drawsThroughBlitOnly(o);
        if (!blitOnly) noteOtherDrawing();
        drawPass(cam, sdl, dest, targetOf(dest), tw, th, aspect, blitOnly);
        for (size_t i = 0; i < o.components().size() && cam.isAlive(); ++i) {
            Component* c = o.components()[i].get();
            if (c->isActiveAndEnabled() && c != &cam && isImageEffect(*c)) c->onRenderImage(cam, dest, dest);
        }
        if (bandsPending()) drawBands(sdl);
    } else if (hasImageEffects(o)) {
        noteOtherDrawing();  // the image comes onto the target through the effects
        RenderTexture* src = RenderTexturePool::get(tw, th);
        drawPass(cam, sdl, src, targetOf(src), tw, th, aspect);
        bool handled = false;
        for (size_t i = 0; i < o.components().size() && cam.isAlive(); ++i) {
            Component* c = o.components()[i].get();
            if (c->isActiveAndEnabled() && c != &cam) handled = c->onRenderImage(cam, src, dest) || handled;
        }
        if (!handled) Graphics::blit(src, dest, nullptr);
        RenderTexturePool::release(src);
    } else {
        drawPass(cam, sdl, dest, targetOf(dest), tw, th, aspect);
    }
    SDL_SetRenderTarget(sdl, previous);
    --g_depth;
}

#ifdef __GLIBC__
namespace {
// Images and their copies of a quarter megabyte or more come and go as the screens change:
// with a fixed threshold (not glibc's, which rises to the largest block freed) each gets a
// mapping of its own, handed back to the system when it is freed instead of staying in the
// heap as free space.
const bool g_heapTuned = mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1;
}  // namespace
#endif

void endFrame() {
    trimTextCache();
    trimScaledCopies();
    trimTextureCopies();
#ifdef __GLIBC__
    // The copies and text images come and go in every size; what they leave free inside
    // the heap goes back to the system now and then (about every ten seconds of play).
    static int sinceTrim = 0;
    if (++sinceTrim >= 600) {
        sinceTrim = 0;
        malloc_trim(0);
    }
#endif
}
void releaseFrameResources() {
    clearScaledCopies();
    releaseScreenFrame();
}

}  // namespace rt::detail
