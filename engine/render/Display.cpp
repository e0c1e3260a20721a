/*
 * Opens an SDL window with a GL context, gives the current runtime's RenderSystem a GlBackend on
 * it, and shows finished frames. Create tries several context kinds in turn and needs a current
 * Runtime. Present swaps the buffers and passes a changed window size on to Screen. The destructor
 * works backwards: the backend goes while its context is current, then the context, the window and
 * SDL's video subsystem.
 */
#include "engine/render/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Looked up at each use, because the runtime may be gone or its renderer may hold another kind of
// backend; callers do nothing on null.
GlBackend* CurrentGlBackend() {
  Runtime* rt = Runtime::TryCurrent();
  RenderSystem* rs = rt ? rt->FindSystem<RenderSystem>() : nullptr;
  return rs ? dynamic_cast<GlBackend*>(&rs->backend()) : nullptr;
}

// The attributes go in before the window is made too: on X11 the window's visual (and so its
// multisampling) is chosen when it is created.
void SetAttributes(bool es, int samples) {
  // SDL keeps attributes between calls, so each attempt starts from the defaults and leaves
  // nothing from the one before.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Display> {
    if (error) *error = why;
    return nullptr;
  };
  // This failure returns before a Display exists, so the destructor's SDL_QuitSubSystem pairs only
  // with a successful init. Later failures are cleaned up by d's destructor.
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
  // Offscreen frames multisample in the backend's own framebuffer; a window asks for a
  // multisampled one and settles for a plain one where there is none.
  const int windowSamples = o.offscreen ? 0 : std::max(0, o.samples);
  // On a desktop asking for 4 samples without preferGles, the attempts are core with 4, ES with 4,
  // core with 0, ES with 0. Multisampling is thus given up only after both kinds of context have
  // failed with it.
  for (int samples : {windowSamples, 0}) {
    for (bool es : order) {
      SetAttributes(es, samples);
      // Offscreen too the window has the frame's size: whoever reads the window's size (input
      // mapping) sees the screen it renders.
      d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    d->width_, d->height_, flags);
      if (!d->window_) continue;
      d->context_ = SDL_GL_CreateContext(d->window_);
      if (d->context_) {
        d->gles_ = es;
        break;
      }
      // The next attempt needs a window made with its own attributes. Clearing the pointer keeps
      // the destructor from destroying this one a second time.
      SDL_DestroyWindow(d->window_);
      d->window_ = nullptr;
    }
    if (d->context_ || samples == 0) break;
  }
  if (!d->context_) {
    return fail(std::string("no OpenGL 3.3 core or ES 3.0 context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(d->window_, static_cast<SDL_GLContext>(d->context_));
  if (!o.offscreen) {
    // vsync_ records what the driver accepted, not what was asked for; SetSwapInterval relies on
    // it and refuses when it is false.
    d->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!d->vsync_) SDL_GL_SetSwapInterval(0);
    d->swapInterval_ = d->vsync_ ? 1 : 0;
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(d->window_);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0) d->refreshRate_ = mode.refresh_rate;
  }
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  d->version_ = std::string(v ? v : "?") + " (" + (r ? r : "?") + ")";
  // With high-DPI windows the drawable may have more pixels than the window has units: 960x540 at
  // a scale of 2 is 1920x1080. Rendering uses the pixel size.
  if (!o.offscreen) SDL_GL_GetDrawableSize(d->window_, &d->width_, &d->height_);
  if (!o.offscreen) {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    d->samples_ = samples;
  }

  // A window is drawn into directly; offscreen frames go to the backend's own framebuffer.
  auto backend = std::make_unique<GlBackend>(d->gles_, o.offscreen ? GlScreen::Offscreen : GlScreen::Window,
                                             o.offscreen ? o.samples : 0);
  if (!backend->CompileAll()) {
    // The backend deletes its GL objects here, while the context that owns them still exists.
    backend.reset();
    return fail("the built-in shaders do not compile on " + d->version_);
  }
  if (o.offscreen) d->samples_ = backend->screenSamples();
  Screen::Set(d->width_, d->height_, Runtime::Current().screen().dpi);
  Runtime::Current().GetSystem<RenderSystem>().SetBackend(std::move(backend));
  Log::Info("Display: ", d->width_, "x", d->height_, o.offscreen ? " offscreen" : " window", " on ", d->version_);
  return d;
}

Display::~Display() {
  // GL deletes objects in whichever context is current, so this display's context must be current
  // before its backend is released.
  if (context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (CurrentGlBackend()) Runtime::Current().GetSystem<RenderSystem>().SetBackend(nullptr);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Present() {
  if (offscreen_) return;
  GlBackend* gl = CurrentGlBackend();
  // Must come before the swap: afterwards the contents of the back buffer are undefined.
  if (gl) gl->BeforeSwap();
  SDL_GL_SwapWindow(window_);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A size of zero, as a minimised window may report, is ignored and the last real size stays in
  // use.
  if (w > 0 && h > 0 && (w != width_ || h != height_)) {
    width_ = w;
    height_ = h;
    if (Runtime* rt = Runtime::TryCurrent()) Screen::Set(w, h, rt->screen().dpi);
  }
}

void Display::KeepFrames(bool keep) {
  if (GlBackend* gl = CurrentGlBackend()) gl->SetKeepFrames(keep);
}

bool Display::SetSwapInterval(int interval) {
  if (offscreen_ || !vsync_) return false;
  // Zero or less becomes 1, so this call cannot turn vsync off. An interval already in effect
  // returns true without asking the driver.
  interval = std::max(1, interval);
  if (interval == swapInterval_) return true;
  if (SDL_GL_SetSwapInterval(interval) != 0) return false;
  swapInterval_ = interval;
  return true;
}

}  // namespace engine
