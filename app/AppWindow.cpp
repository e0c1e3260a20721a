#include "app/AppWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace app {

AppWindow::~AppWindow() { Close(); }

bool AppWindow::Open(const std::string& title, int width, int height, bool hidden, std::string& error) {
  Close();
  std::string coreError;
  if (TryCreate(title, width, height, hidden, false, coreError)) return true;
  // Phones and some drivers only offer GLES; the shaders are written for both.
  std::string esError;
  if (TryCreate(title, width, height, hidden, true, esError)) return true;
  error = "no OpenGL 3.3 core context (" + coreError + ") and no OpenGL ES 3.0 context (" + esError + ")";
  return false;
}

bool AppWindow::TryCreate(const std::string& title, int width, int height, bool hidden, bool es,
                          std::string& error) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // The window (and SDL's choice of GLX or EGL) depends on the profile, so each try starts over.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Vertical sync where the driver has it; the frame pacer covers the rest.
  SDL_GL_SetSwapInterval(1);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  description_ = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" + (version ? version : "?") + ")";
  return true;
}

void AppWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void AppWindow::Clear() {
  if (!window_) return;
  int w = 0, h = 0;
  DrawableSize(w, h);
  glViewport(0, 0, w, h);
  // A dark neutral backdrop until the renderer draws the scene.
  glClearColor(0.16f, 0.18f, 0.22f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void AppWindow::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void AppWindow::WindowSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void AppWindow::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

}  // namespace app
