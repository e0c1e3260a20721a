#include "engine/render/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

GlBackend* CurrentGlBackend() {
  Runtime* rt = Runtime::TryCurrent();
  RenderSystem* rs = rt ? rt->FindSystem<RenderSystem>() : nullptr;
  return rs ? dynamic_cast<GlBackend*>(&rs->backend()) : nullptr;
}

SDL_GLContext TryContext(SDL_Window* w, bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Display> {
    if (error) *error = why;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
  std::unique_ptr<Display> d(new Display());
  d->offscreen_ = o.offscreen;
  d->width_ = std::max(1, o.width);
  d->height_ = std::max(1, o.height);
  Uint32 flags = SDL_WINDOW_OPENGL | (o.offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
#ifdef __ANDROID__
  const bool esFirst = true;
#else
  const bool esFirst = o.preferGles;
#endif
  const bool order[2] = {esFirst, !esFirst};
  for (bool es : order) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // Offscreen too the window has the frame's size: whoever reads the window's size (input
    // mapping) sees the screen it renders.
    d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  d->width_, d->height_, flags);
    if (!d->window_) continue;
    d->context_ = TryContext(d->window_, es);
    if (d->context_) {
      d->gles_ = es;
      break;
    }
    SDL_DestroyWindow(d->window_);
    d->window_ = nullptr;
  }
  if (!d->context_) {
    return fail(std::string("no OpenGL 3.3 core or ES 3.0 context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(d->window_, static_cast<SDL_GLContext>(d->context_));
  if (!o.offscreen) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  d->version_ = std::string(v ? v : "?") + " (" + (r ? r : "?") + ")";
  if (!o.offscreen) SDL_GL_GetDrawableSize(d->window_, &d->width_, &d->height_);

  auto backend = std::make_unique<GlBackend>(d->gles_);
  if (!backend->CompileAll()) {
    backend.reset();
    return fail("the built-in shaders do not compile on " + d->version_);
  }
  Screen::Set(d->width_, d->height_, Runtime::Current().screen().dpi);
  Runtime::Current().GetSystem<RenderSystem>().SetBackend(std::move(backend));
  Log::Info("Display: ", d->width_, "x", d->height_, o.offscreen ? " offscreen" : " window", " on ", d->version_);
  return d;
}

Display::~Display() {
  if (context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (CurrentGlBackend()) Runtime::Current().GetSystem<RenderSystem>().SetBackend(nullptr);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Present() {
  if (offscreen_) return;
  GlBackend* gl = CurrentGlBackend();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (gl) gl->PresentTo(w, h);
  SDL_GL_SwapWindow(window_);
  if (w > 0 && h > 0 && (w != width_ || h != height_)) {
    width_ = w;
    height_ = h;
    if (Runtime* rt = Runtime::TryCurrent()) Screen::Set(w, h, rt->screen().dpi);
  }
}

}  // namespace engine
