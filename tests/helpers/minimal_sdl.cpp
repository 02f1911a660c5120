// The smallest SDL program that shows a frame: open a window the way the game
// does (or, with --surface, a software picture as a headless run does),
// clear it, present once, quit. The start-up benchmark compares the game
// against it.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool surface = argc > 1 && std::strcmp(argv[1], "--surface") == 0;
  if (surface) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) return 2;
    SDL_SetRenderDrawColor(r, 30, 40, 70, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::puts("first frame presented");
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return 0;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(r, 30, 40, 70, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  std::puts("first frame presented");
  std::fflush(stdout);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
