/*
 * Draws fills, lines and triangle batches through an SDL renderer. Submit walks the batches in
 * order: lines go out directly, untextured batches on a software renderer are split by SubmitSpans
 * into one-colour runs, and the rest become a vertex list for FlushGeometry. Impl holds what these
 * steps share: the open runs, the uploaded textures, the current clip and one opaque fill that may
 * be held back. Because of that fill, drawing code has to settle it first, through DrawPendingFill
 * or DropPendingFillIfCovered. Present ends the frame and ages the uploads; the PNG functions at
 * the end share no state with the backend.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpanFill.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// SDL_DestroyRenderer frees its textures too, so these pointers must be released while the
// renderer still lives.
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Uploads unused for this many frames are dropped (levels that went, screens not shown); those of
// textures that went (the texts that changed) are dropped at the next present.
constexpr std::uint64_t kEvictAfterFrames = 300;

// Rounds half away from zero as lround does; a float plus a half is exact in double, and the
// library call costs more than the frame's other per-vertex work.
Uint8 ToByte(float v) {
    // clamp hands a NaN back unchanged, since both of its comparisons are false; the test below
    // catches it before the cast to int, which would be undefined. A plain value: 0.5 gives 127.5,
    // plus 0.5 is 128.
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    if (!(scaled >= 0.0f)) return 0;  // not a number
    return static_cast<Uint8>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

SDL_Color ToSdl(const Color& c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
SDL_Vertex ToSdlVertex(const ScreenVertex& v) { return SDL_Vertex{{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}}; }

SDL_Rect ToRect(const PixelRect& r) {
    return SDL_Rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                    static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

}  // namespace

// Between triangles at most one of `vertices`, `runPoints` and `blendPoints` holds waiting work:
// SubmitSpans flushes the other two before adding to one. That keeps the drawing order, and it
// lets FlushBlend reuse `vertices` for its fallback.
struct SdlRenderBackend::Impl {
    // The two copies are made separately, each when first drawn, and share one age: using either
    // keeps both.
    struct Upload {
        SdlTexturePtr normal;
        SdlTexturePtr silhouette;
        std::uint64_t lastUsed = 0;
        std::weak_ptr<const Texture> source;  // empty when the texture is not held by a shared_ptr
        // Set once `source` has pointed at a live texture. An expired weak_ptr alone can't tell a
        // texture that died from one that was never held by a shared_ptr.
        bool watched = false;
    };

    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads;
    // Counts presents; the age of an upload is measured against it.
    std::uint64_t frame = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Keeps a failure that repeats with each batch to a single log line for the life of the
    // backend.
    bool warnedGeometry = false;
    // The software renderer scans each triangle's whole bounding box: opaque one-colour triangles go
    // out as filled rectangles instead, written without blending.
    bool software = false;
    bool fastFills = true;
    SpanRunCache spanRuns;
    std::vector<Vec2> runPoints;  // the open run's triangles, in output pixels
    // The software renderer's surface, when the host lends it: a translucent one-colour run whose
    // triangles share no pixel is blended onto it through one scratch surface, as SDL blends each
    // triangle through one of its own, instead of one scratch surface per triangle.
    SDL_Surface* target = nullptr;
    std::vector<Vec2> blendPoints;
    std::vector<SDL_Vertex> blendVertices;
    SDL_Color blendColor{};
    glm::ivec2 blendOutput{};
    SDL_Color spanColor{};
    glm::ivec2 spanOutput{};
    std::vector<SDL_Rect> rects;
    // An opaque fill held back until the next drawing: when that is an opaque run with a rectangle
    // covering it (a sky over the whole view), the fill would be overwritten and is never made.
    struct PendingFill {
        SDL_Rect rect;
        SDL_Color color;
        // The clip in force when the fill was asked for; SetClip may change it before the fill is
        // drawn.
        std::optional<SDL_Rect> clip;
    };
    std::optional<PendingFill> pendingFill;
    // Mirrors the renderer's clip for Reach, BlendRects and held fills, so clip changes must go
    // through SetClipRect.
    std::optional<SDL_Rect> clip;

    void SetClipRect(const std::optional<SDL_Rect>& rect) {
        clip = rect;
        SDL_RenderSetClipRect(renderer, rect ? &*rect : nullptr);
    }

    // The renderer's draw mode rests at BLEND, set in the constructor. Whoever switches to NONE
    // must switch back, as lines, translucent fills and untextured geometry rely on it.
    void FillNow(const SDL_Rect& rect, const SDL_Color& c, bool opaque) {
        if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &rect);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // What a fill under `clipRect` reaches of the output.
    [[nodiscard]] SDL_Rect Reach(const SDL_Rect& rect, const std::optional<SDL_Rect>& clipRect, glm::ivec2 output) const {
        SDL_Rect bounds{0, 0, output.x, output.y};
        // Without an overlap this leaves `bounds` with no area, so the test below fails as well.
        if (clipRect) SDL_IntersectRect(&bounds, &*clipRect, &bounds);
        SDL_Rect reached{};
        // The empty result works on both sides of the cover test: as the drawn area, its right
        // edge 0 can't reach x + w of a fill that has pixels, so a run rectangle outside the clip
        // never counts as covering.
        if (!SDL_IntersectRect(&rect, &bounds, &reached)) return SDL_Rect{0, 0, 0, 0};
        return reached;
    }

    // Writes the held fill under its own clip, then puts the current clip back. Call it before
    // drawing anything that might leave part of the fill visible; with nothing held it does
    // nothing.
    void DrawPendingFill() {
        if (!pendingFill) return;
        const PendingFill fill = *pendingFill;
        pendingFill.reset();
        const std::optional<SDL_Rect> current = clip;
        // The clips are dereferenced only when both are set: `has_value` must agree first, and
        // `!current` ends the test when both are unset.
        const bool sameClip = current.has_value() == fill.clip.has_value() && (!current || SDL_RectEquals(&*current, &*fill.clip));
        if (!sameClip) SetClipRect(fill.clip);
        FillNow(fill.rect, fill.color, true);
        if (!sameClip) SetClipRect(current);
    }

    // Drops the held fill when one of `covering`, drawn now, overwrites every pixel it would write.
    void DropPendingFillIfCovered(const std::vector<SDL_Rect>& covering, glm::ivec2 output) {
        // Nothing is held afterwards: the fill is either dropped or drawn. The caller must then
        // draw `covering` opaquely under the current clip, or the dropped pixels would be missing.
        if (!pendingFill) return;
        const SDL_Rect wanted = Reach(pendingFill->rect, pendingFill->clip, output);
        // One rectangle has to cover the fill alone. With a fill of 0,0 800x600, a run rectangle
        // of the same size drops it, but two halves of 400x600 don't: the fill is then drawn and
        // overwritten, which costs time but gives the same picture.
        for (const SDL_Rect& r : covering) {
            const SDL_Rect drawn = Reach(r, clip, output);
            if (drawn.x <= wanted.x && drawn.y <= wanted.y && drawn.x + drawn.w >= wanted.x + wanted.w &&
                drawn.y + drawn.h >= wanted.y + wanted.h) {
                pendingFill.reset();
                return;
            }
        }
        DrawPendingFill();
    }

    // Does nothing on an empty list, so callers may flush whenever the kind of work changes.
    void FlushGeometry(SDL_Texture* texture) {
        if (indices.empty()) return;
        DrawPendingFill();
        if (SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size())) != 0 &&
            !warnedGeometry) {
            warnedGeometry = true;
            Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
        }
        // Cleared after a failure too, so a batch SDL refused is not sent again with the next one.
        vertices.clear();
        indices.clear();
    }

    void FlushSpans() {
        if (runPoints.empty()) return;
        rects.clear();
        // Copied out because SDL wants its own rectangle type; the returned reference also lasts
        // only until the cache is next asked, when its run list may grow.
        for (const SpanRect& r : spanRuns.Rects(runPoints, spanOutput.x, spanOutput.y)) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
        runPoints.clear();
        // A run that reaches no pixel of the output draws nothing, so a held fill can go on
        // waiting for the next drawing.
        if (rects.empty()) return;
        // Must come before the mode and colour are set: if the held fill is drawn here, it leaves
        // its own colour and the BLEND mode behind.
        DropPendingFillIfCovered(rects, spanOutput);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, spanColor.r, spanColor.g, spanColor.b, spanColor.a);
        SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // SDL draws two consecutive triangles that make an axis-aligned rectangle as a filled rectangle,
    // which blends with other rounding: such runs keep going to SDL.
    static bool HasRectanglePair(const std::vector<SDL_Vertex>& tris) {
        // Steps by one triangle, so each neighbouring pair is tested: first with second, second
        // with third, and so on.
        for (std::size_t t = 0; t + 5 < tris.size(); t += 3) {
            SDL_FPoint distinct[6];
            int count = 0;
            for (std::size_t k = t; k < t + 6; ++k) {
                const SDL_FPoint p = tris[k].position;
                bool seen = false;
                for (int d = 0; d < count; ++d) seen = seen || (distinct[d].x == p.x && distinct[d].y == p.y);
                if (!seen) distinct[count++] = p;
            }
            // Two triangles sharing an edge have four distinct corners; six, five or three mean no
            // edge, one corner or the whole triangle in common.
            if (count != 4) continue;
            int xs = 0;
            int ys = 0;
            for (int d = 0; d < count; ++d) {
                bool newX = true;
                bool newY = true;
                for (int e = 0; e < d; ++e) {
                    newX = newX && distinct[e].x != distinct[d].x;
                    newY = newY && distinct[e].y != distinct[d].y;
                }
                xs += newX ? 1 : 0;
                ys += newY ? 1 : 0;
            }
            // Four distinct points on at most two x and two y values must be the four corners of
            // an upright rectangle. (0,0) (8,0) (8,8) with (0,0) (8,8) (0,8) gives x 0 and 8, y 0
            // and 8: a pair.
            if (xs <= 2 && ys <= 2) return true;
        }
        return false;
    }

    // Needs at least one rectangle, as the box starts from the first. The shape is painted on a
    // scratch surface the size of its bounding box and blended onto the target in a single blit.
    void BlendRects(const std::vector<SpanRect>& spanRects, const SDL_Color& c) {
        SDL_Rect box{spanRects[0].x, spanRects[0].y, 0, 0};
        int right = box.x;
        int bottom = box.y;
        for (const SpanRect& r : spanRects) {
            box.x = std::min(box.x, r.x);
            box.y = std::min(box.y, r.y);
            right = std::max(right, r.x + r.w);
            bottom = std::max(bottom, r.y + r.h);
        }
        box.w = right - box.x;
        box.h = bottom - box.y;
        // SDL's own choice for a triangle's scratch surface: the target's format when it has alpha.
        const Uint32 format = target->format->Amask != 0 ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
        SurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 0, format));
        // Nothing has been drawn yet: the shape is left out of the picture and a held fill stays
        // held.
        if (!scratch) {
            Log::Error(std::string("cannot make a blending surface: ") + SDL_GetError());
            return;
        }
        const Uint32 pixel = SDL_MapRGBA(scratch->format, c.r, c.g, c.b, c.a);
        for (const SpanRect& r : spanRects) {
            // Moved into the scratch surface's own coordinates: a rectangle at x 120 in a box
            // starting at 100 is painted at 20. Pixels between the rectangles keep the zero alpha
            // of a new surface, so the blit leaves the target unchanged there.
            const SDL_Rect local{r.x - box.x, r.y - box.y, r.w, r.h};
            SDL_FillRect(scratch.get(), &local, pixel);
        }
        SDL_SetSurfaceBlendMode(scratch.get(), SDL_BLENDMODE_BLEND);
        // Before the flush below, so that the held fill is queued in time to reach the surface
        // beneath this shape.
        DrawPendingFill();
        SDL_RenderFlush(renderer);  // what is queued reaches the surface first
        SDL_Rect kept{};
        // The blit bypasses the renderer, so the renderer's clip has to be put on the surface by
        // hand. The surface's previous clip is restored afterwards.
        SDL_GetClipRect(target, &kept);
        SDL_SetClipRect(target, clip ? &*clip : nullptr);
        SDL_BlitSurface(scratch.get(), nullptr, target, &box);
        SDL_SetClipRect(target, &kept);
    }

    void FlushBlend() {
        if (blendPoints.empty()) return;
        const std::vector<SpanRect>& spanRects = spanRuns.Rects(blendPoints, blendOutput.x, blendOutput.y);
        // Where triangles overlap, SDL blends the pixel once for each: at half alpha, two layers
        // leave a quarter of the background, while the scratch surface would leave half. Such runs
        // go out as triangles. The overlap flag belongs to the run just asked for, so no other
        // Rects call may come in between.
        if (spanRuns.lastOverlapping() || HasRectanglePair(blendVertices)) {
            for (const SDL_Vertex& v : blendVertices) {
                // The index is the list's size before the push, giving 0, 1, 2 and so on, one
                // vertex for each corner.
                indices.push_back(static_cast<int>(vertices.size()));
                vertices.push_back(v);
            }
            FlushGeometry(nullptr);
        } else if (!spanRects.empty()) {
            BlendRects(spanRects, blendColor);
        }
        blendPoints.clear();
        blendVertices.clear();
    }

    // An untextured batch: runs of one-colour triangles as rectangles, the rest as geometry, in order.
    void SubmitSpans(const RenderContext& context, const RenderBatch& batch, glm::ivec2 output) {
        const auto& all = context.vertices();
        const auto& allIndices = context.indices();
        vertices.clear();
        indices.clear();
        // Takes whole triangles; one or two indices left at the end are ignored.
        for (std::uint32_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const ScreenVertex* v[3];
            // Indices count from the batch's first vertex: with `firstVertex` 100, index 2 means
            // vertex 102.
            for (int k = 0; k < 3; ++k) v[k] = &all[batch.firstVertex + allIndices[batch.firstIndex + i + static_cast<std::uint32_t>(k)]];
            const SDL_Color c0 = ToSdl(v[0]->color);
            const SDL_Color c1 = ToSdl(v[1]->color);
            const SDL_Color c2 = ToSdl(v[2]->color);
            // Translucent pieces stay triangles: SDL blends a filled rectangle with other rounding.
            const bool opaque = c0.a == 255 && SameColor(c0, c1) && SameColor(c0, c2);
            if (opaque) {
                // Flushing the other two kinds first keeps earlier triangles beneath this one.
                FlushBlend();
                FlushGeometry(nullptr);
                // A run has one colour, so another colour closes it and the next lines start a new
                // one.
                if (!runPoints.empty() && !SameColor(c0, spanColor)) FlushSpans();
                if (runPoints.empty()) {
                    spanOutput = output;
                    spanColor = c0;
                }
                runPoints.insert(runPoints.end(), {v[0]->position, v[1]->position, v[2]->position});
                continue;
            }
            FlushSpans();
            // Without a lent surface these triangles join the multicoloured ones below and SDL
            // blends them.
            if (target != nullptr && SameColor(c0, c1) && SameColor(c0, c2)) {
                FlushGeometry(nullptr);
                if (!blendPoints.empty() && !SameColor(c0, blendColor)) FlushBlend();
                blendColor = c0;
                blendOutput = output;
                blendPoints.insert(blendPoints.end(), {v[0]->position, v[1]->position, v[2]->position});
                // Kept beside the bare points in case FlushBlend has to send the run as triangles.
                for (int k = 0; k < 3; ++k) blendVertices.push_back(ToSdlVertex(*v[k]));
                continue;
            }
            FlushBlend();
            for (int k = 0; k < 3; ++k) {
                indices.push_back(static_cast<int>(vertices.size()));
                vertices.push_back(ToSdlVertex(*v[k]));
            }
        }
        // No run continues into the next batch. At most one of the three lists still has triangles
        // here, so the order of these flushes doesn't matter.
        FlushSpans();
        FlushBlend();
        FlushGeometry(nullptr);
    }

    // Compares the converted bytes, not the floats: 0.5 and 0.501 both become 128 and stay in one
    // run.
    static bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

    SdlTexturePtr Make(const Texture& texture, bool silhouette) {
        SdlTexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          std::max(texture.width(), 1), std::max(texture.height(), 1)));
        // The slot in Get stays empty, so creation is tried again the next time the texture is
        // drawn.
        if (!t) {
            Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        if (silhouette) {
            // The flash material: the shape's alpha in plain white, tinted by the vertex colour.
            std::vector<std::uint8_t> white(texture.pixels());
            // RGBA32 stores the bytes as r, g, b, a on either byte order, so i + 3 is the alpha
            // and is left alone. The change is made on a copy; the texture's own pixels are shared
            // with the normal upload.
            for (std::size_t i = 0; i + 3 < white.size(); i += 4) white[i] = white[i + 1] = white[i + 2] = 255;
            SDL_UpdateTexture(t.get(), nullptr, white.data(), texture.width() * 4);
        } else {
            SDL_UpdateTexture(t.get(), nullptr, texture.pixels().data(), texture.width() * 4);
        }
        // A textured draw takes its blend mode from the texture, not from the renderer's draw
        // mode.
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
        return t;
    }

    // Pixels are uploaded once for each id and copy, so new pixels need a new id to show while the
    // entry lives. Returns null when the upload could not be made.
    SDL_Texture* Get(const Texture& texture, bool silhouette) {
        Upload& u = uploads[texture.id()];
        u.lastUsed = frame;
        // Asked again on each use until it succeeds, since a texture may come under a shared_ptr
        // after its first drawing.
        if (!u.watched) {
            u.source = texture.weak_from_this();
            u.watched = !u.source.expired();
        }
        SdlTexturePtr& slot = silhouette ? u.silhouette : u.normal;
        if (!slot) slot = Make(texture, silhouette);
        return slot.get();
    }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* softwareTarget) : impl_(std::make_unique<Impl>()) {
    impl_->renderer = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If SDL can't describe the renderer it counts as not software, and everything takes the plain
    // SDL path.
    impl_->software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // With another kind of renderer the surface is not what gets drawn on, so blending onto it
    // would not show.
    if (impl_->software) impl_->target = softwareTarget;
}

SdlRenderBackend::~SdlRenderBackend() = default;

glm::ivec2 SdlRenderBackend::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {w, h};
}

void SdlRenderBackend::Clear(const Color& color) {
    impl_->pendingFill.reset();  // the clear writes every pixel the held fill would have
    const SDL_Color c = ToSdl(color);
    // The given alpha is ignored, keeping the output opaque.
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, 255);
    // SDL clears the whole target whatever the clip, so dropping the held fill above is right
    // under a clip too.
    SDL_RenderClear(impl_->renderer);
}

void SdlRenderBackend::FillRect(const PixelRect& rect, const Color& color) {
    const SDL_Color c = ToSdl(color);
    // An opaque fill is a plain write; blending it would give the same pixels, slower.
    const bool opaque = c.a == 255 && impl_->fastFills;
    // One fill can be held at a time; the earlier one is drawn now so that it stays beneath this
    // one.
    impl_->DrawPendingFill();
    const SDL_Rect r = ToRect(rect);
    // Holding pays off only on a software renderer, where opaque runs become rectangles that can
    // cover the fill.
    if (opaque && impl_->software) {
        impl_->pendingFill = Impl::PendingFill{r, c, impl_->clip};
        return;
    }
    impl_->FillNow(r, c, opaque);
}

// Null removes the clip. A held fill is not drawn here, as it carries its own.
void SdlRenderBackend::SetClip(const PixelRect* rect) {
    if (rect == nullptr) {
        impl_->SetClipRect(std::nullopt);
        return;
    }
    impl_->SetClipRect(ToRect(*rect));
}

void SdlRenderBackend::Submit(const RenderContext& context) {
    const auto& vertices = context.vertices();
    const auto& indices = context.indices();
    // The cache matches runs by their place in the sequence, so this pair of calls must enclose
    // all batches; what it calls a frame is one Submit.
    impl_->spanRuns.BeginFrame();
    for (const RenderBatch& batch : context.batches()) {
        if (batch.kind == BatchKind::Lines) {
            impl_->DrawPendingFill();
            // Vertices are taken in pairs and an odd last one is ignored. The first vertex's
            // colour is used for the whole line.
            for (std::uint32_t i = 0; i + 1 < batch.vertexCount; i += 2) {
                const ScreenVertex& a = vertices[batch.firstVertex + i];
                const ScreenVertex& b = vertices[batch.firstVertex + i + 1];
                const SDL_Color c = ToSdl(a.color);
                SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
                SDL_RenderDrawLineF(impl_->renderer, a.position.x, a.position.y, b.position.x, b.position.y);
            }
            continue;
        }
        if (batch.texture == nullptr && impl_->software && impl_->fastFills) {
            impl_->SubmitSpans(context, batch, OutputSize());
            continue;
        }
        impl_->DrawPendingFill();
        SDL_Texture* texture = nullptr;
        if (batch.texture != nullptr) {
            texture = impl_->Get(*batch.texture, batch.material == Material::Flash);
            // A texture that can't be uploaded costs its own batch; the others are still drawn.
            if (texture == nullptr) continue;
        }
        impl_->vertices.clear();
        impl_->indices.clear();
        // Only the batch's vertices are copied, starting at 0, so its indices, which count from
        // `firstVertex`, fit without shifting.
        for (std::uint32_t i = 0; i < batch.vertexCount; ++i) impl_->vertices.push_back(ToSdlVertex(vertices[batch.firstVertex + i]));
        for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
            impl_->indices.push_back(static_cast<int>(indices[batch.firstIndex + i]));
        }
        impl_->FlushGeometry(texture);
    }
    impl_->spanRuns.EndFrame();
    // A fill can outlast a Submit that drew nothing over it; after this none is held.
    impl_->DrawPendingFill();
}

bool SdlRenderBackend::ReadPixels(PixelImage& out, std::string& error) {
    // Otherwise a held fill would be missing from the pixels read back.
    impl_->DrawPendingFill();
    const glm::ivec2 size = OutputSize();
    out.width = size.x;
    out.height = size.y;
    out.rgba.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4, 0);
    // On failure `out` already has the new size but no dependable pixels, so the result must be
    // checked first.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), size.x * 4) != 0) {
        error = std::string("cannot read the rendered pixels: ") + SDL_GetError();
        return false;
    }
    // The output is opaque; some renderers leave the alpha of cleared pixels undefined.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

void SdlRenderBackend::Present() {
    impl_->DrawPendingFill();
    SDL_RenderPresent(impl_->renderer);
    ++impl_->frame;
    for (auto it = impl_->uploads.begin(); it != impl_->uploads.end();) {
        const Impl::Upload& u = it->second;
        // An upload last used in frame 10 survives until the present that raises the counter to
        // 311, as 311 - 10 is the first age above 300. Entries that are not watched leave by age
        // alone.
        if ((u.watched && u.source.expired()) || impl_->frame - u.lastUsed > kEvictAfterFrames) {
            it = impl_->uploads.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts entries by texture id: a texture with both copies counts once, and so does one whose
// upload failed.
std::size_t SdlRenderBackend::cachedTextureCount() const { return impl_->uploads.size(); }

// Applies from the next fill or batch; a fill already held is still written without blending.
void SdlRenderBackend::SetFastFills(bool enabled) { impl_->fastFills = enabled; }

bool SavePng(const PixelImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = path + ": nothing to write (empty image)";
        return false;
    }
    // The surface borrows the image's pixels without copying or freeing them; the const_cast is
    // there because SDL takes a non-const pointer. `rgba` must hold width * height * 4 bytes,
    // which is not checked here.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = path + ": cannot write PNG: " + IMG_GetError();
        return false;
    }
    return true;
}

bool LoadPngPixels(const std::string& path, PixelImage& out, std::string& error) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    // Brings palette, grey or plain RGB images to the four bytes a pixel that PixelImage holds.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    // `out` is first written here, after both steps that can fail, so a failed load leaves it as
    // it was.
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    // Copied row by row because a surface row is `pitch` bytes long and may be padded beyond width
    // * 4; the image's rows are packed.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(out.width) * 4);
    }
    return true;
}

}  // namespace engine
