#pragma once
// Private to engine/render (includes SDL).
#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace eng::render_detail {

// A clear ARGB surface over memory of our own: calloc hands big blocks over
// as fresh zero pages, where SDL would clear every byte of its own. The
// memory must outlive the surface.
struct ZeroedSurface {
  std::unique_ptr<void, decltype(&std::free)> memory{nullptr, &std::free};
  SDL_Surface* Make(int w, int h) {
    memory.reset(std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), 4));
    if (!memory) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(memory.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  }
};

}  // namespace eng::render_detail
