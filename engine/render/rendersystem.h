#pragma once
#include <functional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

struct SDL_Renderer;

namespace eng {

class Painter;

// Draws every loaded scene each frame: letterbox bars, then each camera
// (background, then its renderers by sorting layer and order), then the
// overlay drawers (the UI) on top with an identity transform.
//
// With a window: the app creates the SDL window and renderer and hands the
// renderer over with AttachWindowRenderer; the frame loop's Render hook then
// draws into it and presents. Call DetachWindowRenderer before destroying it.
// Without a window nothing is drawn per frame; pictures are made on request
// with RenderToPng / OffscreenTarget (SDL's software renderer on a surface;
// the video subsystem is never needed).
class RenderSystem : public Subsystem {
 public:
  // The subsystem in the current runtime, added on first use.
  static RenderSystem& Get();

  static void AttachWindowRenderer(SDL_Renderer* renderer);
  static void DetachWindowRenderer();
  static SDL_Renderer* windowRenderer();
  // Present after drawing (the app may turn it off and present itself).
  static inline bool presentEachFrame = true;
  // While set, frames are not drawn and the window keeps its last picture:
  // a scene that is not ready to be seen yet holds it.
  static inline bool holdPicture = false;
  static inline Color letterboxColor = Color::black();

  // Overlays are drawn after the world, lowest order first. The returned id
  // removes the drawer again.
  using OverlayDrawer = std::function<void(Painter&)>;
  static int AddOverlayDrawer(OverlayDrawer drawer, int order = 0);
  static void RemoveOverlayDrawer(int id);
  // The single UI drawer slot (replaces the previous one set this way).
  static void SetOverlayDrawer(OverlayDrawer drawer);

  // Draws one whole frame with `p` (Screen's size is the painter's while drawing).
  static void DrawFrame(Painter& p);
  // Only the cameras, no bars and no overlays.
  static void DrawWorld(Painter& p);

  struct FrameStats {
    int renderersDrawn = 0;
    int drawCalls = 0;
    int triangles = 0;
  };
  static FrameStats lastFrameStats();

  void Render() override;
};

// An offscreen picture: SDL's software renderer on a surface, with plain and
// gradient triangles filled by the painter itself (same pixels, far faster).
// Shapes snap to whole pixels, so smooth pictures draw at `supersample`
// times the size and are averaged down; 1 draws directly.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height, int supersample = 1);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool valid() const;
  int width() const { return width_; }
  int height() const { return height_; }
  Painter& painter();
  // RenderSystem::DrawFrame into this picture.
  void RenderFrame();
  // Pixel in painter coordinates (top-left origin).
  Color GetPixel(int x, int y) const;
  Texture ToTexture() const;
  // Screenshots are opaque, so viewers show what the screen showed; pictures
  // drawn on a clear background (icons) keep their see-through parts.
  enum class Alpha { Drop, Keep };
  // False (with a log line) when the file cannot be written.
  bool SavePng(const std::string& path, Alpha alpha = Alpha::Drop) const;

 private:
  struct Impl;
  void Resolve() const;
  Impl* impl_;
  int width_, height_, samples_;
};

// Renders the current frame of every loaded scene to a PNG file (smoothed by
// drawing at twice the size). Creates missing parent folders. False (with a
// log line) on failure.
bool RenderToPng(const std::string& path, int width, int height, int supersample = 2);

}  // namespace eng
