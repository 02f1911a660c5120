/*
 * Draws a frame by sorting the enabled renderers once, walking that order for each camera, then
 * running the overlay drawers; the same DrawFrame serves the window and offscreen pictures. The
 * window renderer, the overlays and the last statistics sit in one static State shared by the
 * RenderSystem methods. An OffscreenTarget owns a surface, a software renderer on it and a
 * painter, made in that order and torn down in reverse. Reading back goes through Resolve, which
 * finishes pending drawing and averages supersampled pixels before GetPixel, ToTexture or SavePng
 * look at them.
 */
#include "engine/render/rendersystem.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/pngencode.h"
#include "engine/render/premultiplied.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/zeroedsurface.h"

namespace eng {

namespace {

struct State {
  SDL_Renderer* window = nullptr;
  std::map<int, std::pair<int, RenderSystem::OverlayDrawer>> overlays;  // id -> (order, drawer)
  int nextId = 1;
  // Id of the drawer set by SetOverlayDrawer, or 0 for none; ids start at 1, so 0 never names a
  // real one.
  int singleSlot = 0;
  RenderSystem::FrameStats stats;
};

State& S() {
  static State s;
  return s;
}

// Sort keys are gathered once per renderer, so comparisons need no layer or transform lookups.
struct Sorted {
  Renderer* r;
  int layer, order;
  float z;
  int id;
};

// Edges that only touch count as overlapping, so a box of zero width or height inside the view is
// still drawn.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

RenderSystem& RenderSystem::Get() {
  if (auto* rs = Runtime::Get().FindSubsystem<RenderSystem>()) return *rs;
  auto rs = std::make_shared<RenderSystem>();
  // Taken before the move below, which leaves `rs` empty.
  RenderSystem* raw = rs.get();
  Runtime::Get().AddSubsystem(std::move(rs));
  return *raw;
}

void RenderSystem::AttachWindowRenderer(SDL_Renderer* renderer) {
  S().window = renderer;
  if (renderer) {
    int w = 0, h = 0;
    // If the size cannot be read, Screen keeps the one it had.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) Screen::SetSize(w, h);
  }
  Get();
}

void RenderSystem::DetachWindowRenderer() {
  if (S().window) Painter::ForgetRenderer(S().window);
  S().window = nullptr;
}

SDL_Renderer* RenderSystem::windowRenderer() { return S().window; }

int RenderSystem::AddOverlayDrawer(OverlayDrawer drawer, int order) {
  int id = S().nextId++;
  S().overlays[id] = {order, std::move(drawer)};
  return id;
}

void RenderSystem::RemoveOverlayDrawer(int id) { S().overlays.erase(id); }

void RenderSystem::SetOverlayDrawer(OverlayDrawer drawer) {
  if (S().singleSlot) RemoveOverlayDrawer(S().singleSlot);
  // An empty `drawer` only clears the slot. A new one gets a fresh id, so among drawers of order 0
  // it is drawn after those already added.
  S().singleSlot = drawer ? AddOverlayDrawer(std::move(drawer), 0) : 0;
}

RenderSystem::FrameStats RenderSystem::lastFrameStats() { return S().stats; }

void RenderSystem::DrawWorld(Painter& p) {
  // One sort per frame; every camera walks the same order.
  std::vector<Sorted> list;
  const auto& all = Renderer::enabledRenderers();
  list.reserve(all.size());
  for (Renderer* r : all) {
    // The camera loop below uses gameObject() without a test, so a renderer that has none must be
    // dropped here.
    if (!r->IsAlive() || !r->gameObject() || !r->gameObject()->activeInHierarchy() || !r->enabled()) continue;
    float z = r->transform() ? r->transform()->position().z : 0;
    list.push_back({r, SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder, z, r->GetInstanceID()});
  }
  // The instance id settles full ties, so equal renderers keep their order from frame to frame
  // even though leaving renderers shuffle enabledRenderers().
  std::stable_sort(list.begin(), list.end(), [](const Sorted& a, const Sorted& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.id < b.id;
  });

  int drawn = 0;
  float H = static_cast<float>(Screen::height());
  for (Camera* cam : Camera::allCameras()) {
    Rect pr = cam->pixelRect();
    if (pr.width <= 0 || pr.height <= 0) continue;
    // pixelRect has y up, the painter y down: with H 1080, a view at y 100 and 500 high starts
    // 1080 - 600 = 480 pixels from the top. H is right only while Screen matches the painter,
    // which DrawFrame sees to.
    Rect td{pr.x, H - (pr.y + pr.height), pr.width, pr.height};
    p.PushClip(td);
    p.SetTransform(Affine2::Identity());
    if (cam->clearBackground) {
      bool aa = p.antiAlias;
      p.antiAlias = false;
      if (cam->backgroundTopColor)
        p.FillRect(td, Paint::Linear({0, td.y}, *cam->backgroundTopColor, {0, td.y + td.height}, cam->backgroundColor));
      else
        p.FillRect(td, cam->backgroundColor);
      p.antiAlias = aa;
    }
    p.SetTransform(cam->WorldToPainter());
    Rect view = cam->WorldRect();
    for (const Sorted& s : list) {
      Renderer* r = s.r;
      int layerBit = r->gameObject()->layer();
      // A layer outside 0 to 31 has no bit in the mask and is not filtered; layer 3 tests the bit
      // worth 8.
      if (layerBit >= 0 && layerBit < 32 && !(cam->cullingMask & (1 << layerBit))) continue;
      Rect b;
      if (r->WorldBounds(b) && !Overlaps(b, view)) continue;
      r->Draw(p, *cam);
      // Counted per camera: a renderer drawn by two cameras adds 2.
      ++drawn;
    }
    p.SetTransform(Affine2::Identity());
    p.PopClip();
  }
  S().stats.renderersDrawn = drawn;
}

void RenderSystem::DrawFrame(Painter& p) {
  // Must come before DrawWorld, which turns camera rectangles over using Screen's height.
  Screen::SetSize(p.width(), p.height());
  // An offscreen painter outlives a frame and its counters run on, so this frame's share is the
  // difference from here to after the Flush.
  Painter::Stats before = p.stats();
  p.SetTransform(Affine2::Identity());
  p.SetOpacity(1);
  p.Clear(letterboxColor);
  DrawWorld(p);
  // Copy: a drawer may add or remove drawers.
  std::vector<std::pair<int, OverlayDrawer>> overlays;
  // The map is walked by id and the sort is stable, so drawers of equal order run in the order
  // they were added.
  for (auto& [id, od] : S().overlays) overlays.push_back(od);
  std::stable_sort(overlays.begin(), overlays.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, drawer] : overlays) {
    // Each drawer starts from the same transform and opacity, whatever the one before it left
    // behind.
    p.SetTransform(Affine2::Identity());
    p.SetOpacity(1);
    // Calling an empty std::function would throw.
    if (drawer) drawer(p);
  }
  p.SetTransform(Affine2::Identity());
  p.SetOpacity(1);
  p.Flush();
  Painter::Stats after = p.stats();
  S().stats.drawCalls = after.drawCalls - before.drawCalls;
  S().stats.triangles = after.triangles - before.triangles;
}

void RenderSystem::Render() {
  SDL_Renderer* r = S().window;
  // Leaves before anything changes, so a held picture also keeps Screen's size and the last
  // statistics.
  if (!r || holdPicture) return;
  {
    Painter painter(r);
    DrawFrame(painter);
  }
  if (presentEachFrame) SDL_RenderPresent(r);
}

// ---- offscreen --------------------------------------------------------------------

struct OffscreenTarget::Impl {
  render_detail::ZeroedSurface surfaceMemory, resolvedMemory;  // freed after the surfaces (declared first)
  SDL_Surface* surface = nullptr;   // what the renderer draws into
  SDL_Surface* resolved = nullptr;  // averaged down when supersampling
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  // No draw count is -1, so the first Resolve always averages.
  int resolvedAt = -1;  // painter draw count when last averaged down
};

OffscreenTarget::OffscreenTarget(int width, int height, int supersample)
    : impl_(new Impl), width_(std::max(1, width)), height_(std::max(1, height)), samples_(std::clamp(supersample, 1, 4)) {
  // The sizes are clamped first: 800x600 at 2 draws into 1600x1200, a width of 0 becomes 1, and a
  // supersample of 9 becomes 4.
  impl_->surface = impl_->surfaceMemory.Make(width_ * samples_, height_ * samples_);
  if (samples_ > 1) impl_->resolved = impl_->resolvedMemory.Make(width_, height_);
  if (!impl_->surface) {
    Debug::LogError(std::string("Offscreen picture could not be made: ") + SDL_GetError());
    return;
  }
  impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  if (!impl_->renderer) {
    Debug::LogError(std::string("Software renderer could not be made: ") + SDL_GetError());
    return;
  }
  impl_->painter = std::make_unique<Painter>(impl_->renderer, impl_->surface);
  impl_->painter->SetPixelScale(static_cast<float>(samples_));
}

OffscreenTarget::~OffscreenTarget() {
  // The painter draws through the renderer and the renderer into the surface, so they go in that
  // order. Impl goes last because its ZeroedSurface members hold the memory behind the surfaces.
  impl_->painter.reset();
  if (impl_->renderer) {
    Painter::ForgetRenderer(impl_->renderer);
    SDL_DestroyRenderer(impl_->renderer);
  }
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
  if (impl_->resolved) SDL_FreeSurface(impl_->resolved);
  delete impl_;
}

bool OffscreenTarget::valid() const { return impl_->painter != nullptr && (samples_ == 1 || impl_->resolved); }

void OffscreenTarget::Resolve() const {
  // Two queues have to empty before the pixels are current: the painter's batches go to SDL, then
  // SDL's own commands go to the surface. Both are needed without supersampling too, hence the
  // return only after them.
  impl_->painter->Flush();
  SDL_RenderFlush(impl_->renderer);
  if (samples_ == 1) return;
  int drawn = impl_->painter->stats().drawCalls;
  // An unchanged draw count means the average is still good, so a run of GetPixel calls pays for
  // it once. Only drawing done through this painter is noticed.
  if (drawn == impl_->resolvedAt) return;
  impl_->resolvedAt = drawn;
  // Box filter over each samples x samples block.
  const SDL_Surface* src = impl_->surface;
  SDL_Surface* dst = impl_->resolved;
  const auto* in = static_cast<const uint8_t*>(src->pixels);
  auto* out = static_cast<uint8_t*>(dst->pixels);
  // The block size is a template argument, so each needs its own case; the constructor's clamp
  // leaves only 4 for the default.
  switch (samples_) {
    case 2: render_detail::AverageBlocks<2>(in, src->pitch, out, dst->pitch, width_, height_); break;
    case 3: render_detail::AverageBlocks<3>(in, src->pitch, out, dst->pitch, width_, height_); break;
    default: render_detail::AverageBlocks<4>(in, src->pitch, out, dst->pitch, width_, height_); break;
  }
}

Painter& OffscreenTarget::painter() {
  if (!impl_->painter) impl_->painter = std::make_unique<Painter>(nullptr);
  return *impl_->painter;
}

void OffscreenTarget::RenderFrame() {
  if (!valid()) return;
  // DrawFrame sets Screen to this picture's size; the former size is put back so that the window's
  // coordinates hold again afterwards.
  int w = Screen::width(), h = Screen::height();
  RenderSystem::DrawFrame(*impl_->painter);
  SDL_RenderFlush(impl_->renderer);
  Screen::SetSize(w, h);
}

Color OffscreenTarget::GetPixel(int x, int y) const {
  if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  Resolve();
  const SDL_Surface* s = samples_ > 1 ? impl_->resolved : impl_->surface;
  // The pitch is in bytes, so the row is found with a byte pointer before the cast to 32-bit
  // pixels.
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  return UnpackARGB(row[x]);
}

Texture OffscreenTarget::ToTexture() const {
  if (!valid()) return {};
  Resolve();
  return Texture::FromSurface(samples_ > 1 ? impl_->resolved : impl_->surface);
}

namespace {

// The rows a PNG wants, R, G, B(, A) bytes, from the ARGB picture. The
// renderer blends onto a clear surface, which leaves colours multiplied by
// their coverage; with alpha kept they are made straight again.
std::vector<uint8_t> PngRows(const SDL_Surface* picture, bool keepAlpha) {
  const int w = picture->w, h = picture->h, channels = keepAlpha ? 4 : 3;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
  uint8_t* o = out.data();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < w; ++x) {
      // Channels are taken by shifting, so the machine's byte order does not matter: 0xFF204060
      // without alpha becomes the bytes 20, 40, 60.
      uint32_t p = keepAlpha ? render_detail::Straight(row[x]) : row[x];
      *o++ = static_cast<uint8_t>(p >> 16);
      *o++ = static_cast<uint8_t>(p >> 8);
      *o++ = static_cast<uint8_t>(p);
      if (keepAlpha) *o++ = static_cast<uint8_t>(p >> 24);
    }
  }
  return out;
}

// Writes `bytes` to `path`; "" or why not. A file left short is removed.
std::string WriteWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::strerror(errno);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may fail only when flushed or closed, so those results count too. The call
  // stands before `&& ok` so that it runs even after an earlier failure; the same order below
  // makes sure the file is closed.
  ok = std::fflush(f) == 0 && ok;
  // Kept now, as fclose may overwrite errno.
  int err = errno;
  ok = std::fclose(f) == 0 && ok;
  if (ok) return {};
  if (err == 0) err = errno;
  std::error_code ec;
  // Only a regular file is removed; the path may name a device, which has to stay.
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return std::strerror(err ? err : EIO);
}

}  // namespace

bool OffscreenTarget::SavePng(const std::string& path, Alpha alpha) const {
  if (!valid()) return false;
  Resolve();
  SDL_Surface* picture = samples_ > 1 ? impl_->resolved : impl_->surface;
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error is not looked at here: if the folder is still missing, opening the file fails and
  // WriteWhole gives the reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  const bool keep = alpha == Alpha::Keep;
  std::vector<uint8_t> rows = PngRows(picture, keep);
  // PngRows packs its rows without padding, so a row is width times channels bytes: 300 for 100
  // opaque pixels.
  std::string png = render_detail::EncodePng(rows.data(), picture->w, picture->h, picture->w * (keep ? 4 : 3), keep ? 4 : 3);
  std::string why = png.empty() ? std::string("the picture could not be encoded") : WriteWhole(path, png);
  if (!why.empty()) {
    Debug::LogError("Screenshot could not be written to " + path + ": " + why);
    return false;
  }
  return true;
}

bool RenderToPng(const std::string& path, int width, int height, int supersample) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    Debug::LogError("Screenshot size out of range: " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  while (supersample > 1 && std::max(width, height) * supersample > 8192) --supersample;
  // The drawn size now fits in 8192 a side: 4096 at 2 stays as it is, 5000 at 2 has dropped to 1.
  OffscreenTarget t(width, height, supersample);
  if (!t.valid()) return false;
  t.RenderFrame();
  return t.SavePng(path);
}

}  // namespace eng
