#include "platform/sdl/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "platform/frame.h"
#include "platform/png_file.h"
#include "platform/scaled_picture.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/x11_errors.h"

namespace platform {

namespace {

constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 960;
// The text cursor is shown and hidden in turns of this length.
constexpr uint64_t kBlinkMs = 267;
// A non-blocking look for input talks to the window system at most this
// often; in between it only looks at the key buffer.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

using Clock = std::chrono::steady_clock;

class WindowBackend : public Backend {
 public:
  explicit WindowBackend(SDL_Window* window_) : window(window_) {
    SDL_DisplayMode mode;
    int refresh = 60;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) {
      refresh = mode.refresh_rate;
    }
    refreshInterval = std::chrono::microseconds(1'000'000 / refresh);
    SDL_StartTextInput();
  }

  ~WindowBackend() override {
    SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void present(const Screen& screen, bool force) override {
    shown = &screen;
    if (!force && Clock::now() - lastPresent < refreshInterval) {
      presentPending = true;
      return;
    }
    draw(screen);
  }

  void pump(std::deque<uint16_t>& keys, const Screen& screen, int timeoutMs) override {
    if (closed) throw WindowClosed();
    shown = &screen;
    if (timeoutMs <= 0) {
      auto now = Clock::now();
      if (keys.empty() && buffered.empty() && now - lastPump < kPumpInterval) return;
      lastPump = now;
      handleEvents();
    } else {
      waitForInput(timeoutMs);
    }
    keys.insert(keys.end(), buffered.begin(), buffered.end());
    buffered.clear();
  }

  void sleepMs(int milliseconds) override {
    if (closed) throw WindowClosed();
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    handleEvents();
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      waitOnce(static_cast<int>(left.count()));
    }
  }

  uint64_t nowMs() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
  }

  void setTitle(const std::string& title) override { SDL_SetWindowTitle(window, title.c_str()); }

 private:
  // Waits until a key arrives or the time is up, blinking the cursor and
  // keeping the window drawn meanwhile.
  void waitForInput(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    handleEvents();
    while (buffered.empty()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      waitOnce(static_cast<int>(left.count()));
    }
  }

  // One wait for an event, at most until the cursor's next turn or until a
  // skipped present is due; then handles what came and redraws what is due.
  void waitOnce(int limitMs) {
    int wait = limitMs;
    bool blinking = shown && shown->mode == Mode::text;
    if (blinking) wait = std::min<int>(wait, static_cast<int>(kBlinkMs - nowMs() % kBlinkMs) + 1);
    if (presentPending) {
      auto due = std::chrono::ceil<std::chrono::milliseconds>(lastPresent + refreshInterval -
                                                              Clock::now());
      wait = std::min<int>(wait, static_cast<int>(std::max<int64_t>(due.count(), 0)));
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(wait, 1))) handle(event);
    handleEvents();
    bool presentDue = presentPending && Clock::now() - lastPresent >= refreshInterval;
    if (shown && (presentDue || windowDamaged || (blinking && cursorOn() != cursorDrawn))) {
      draw(*shown);
    }
  }

  void handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed = true;
        throw WindowClosed();
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          closed = true;
          throw WindowClosed();
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          presentPending = true;
          windowDamaged = true;
        }
        return;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12) {
          if (!event.key.repeat) screenshot();
          return;
        }
        if (uint16_t key = keyForKeyDown(event.key.keysym)) buffered.push_back(key);
        return;
      case SDL_TEXTINPUT:
        for (uint16_t key : keysForText(event.text.text)) buffered.push_back(key);
        return;
      default:
        return;
    }
  }

  void screenshot() {
    if (!shown) return;
    std::string error;
    std::string path = saveScreenshot(".", *shown, error);
    if (path.empty()) {
      std::fprintf(stderr, "Screenshot not saved: %s\n", error.c_str());
    } else {
      std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str() + 2);
    }
  }

  bool cursorOn() { return nowMs() / kBlinkMs % 2 == 0; }

  // Shows the screen: the parts of the picture that changed since it was
  // last shown, or all of it when the window lost it.
  void draw(const Screen& screen) {
    cursorDrawn = cursorOn();
    composeFrame(screen, cursorDrawn, *frame);
    presentPending = false;
    lastPresent = Clock::now();
    // The surface is made again after a resize; a new one holds nothing yet.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    if (surface != shownSurface || surface->w != shownWidth || surface->h != shownHeight) {
      windowDamaged = true;
    }
    std::vector<PixelRect> areas;
    if (windowDamaged) {
      areas.push_back({0, 0, kScreenWidth, kScreenHeight});
    } else {
      areas = changedAreas(*shownFrame, *frame);
      if (areas.empty()) return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (windowDamaged) {
      shownSurface = surface;
      shownWidth = surface->w;
      shownHeight = surface->h;
      scale = makePictureScale(pictureInWindow(surface->w, surface->h));
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    PixelTarget pixels{
        static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->format->BytesPerPixel, {}};
    for (size_t i = 0; i < pixels.colours.size(); ++i) {
      pixels.colours[i] =
          SDL_MapRGB(surface->format, kPalette[i].red, kPalette[i].green, kPalette[i].blue);
    }
    std::vector<SDL_Rect> rects;
    for (const PixelRect& area : areas) {
      const PixelRect covered = drawScaled(*frame, area, scale, pixels);
      if (covered.width > 0 && covered.height > 0)
        rects.push_back({covered.x, covered.y, covered.width, covered.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    std::swap(frame, shownFrame);
    if (windowDamaged) {
      windowDamaged = false;
      SDL_UpdateWindowSurface(window);
    } else if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    }
  }

  SDL_Window* window;
  PictureScale scale;
  const SDL_Surface* shownSurface = nullptr;  // the surface the picture was drawn on
  int shownWidth = 0;
  int shownHeight = 0;
  std::unique_ptr<Frame> frame = std::make_unique<Frame>();       // being composed
  std::unique_ptr<Frame> shownFrame = std::make_unique<Frame>();  // in the window
  const Screen* shown = nullptr;  // the screen last presented, for redraws
  std::deque<uint16_t> buffered;  // keys read while sleeping or waiting
  Clock::time_point started = Clock::now();
  Clock::time_point lastPresent{};
  Clock::time_point lastPump{};
  std::chrono::microseconds refreshInterval{16'667};
  bool presentPending = false;
  bool windowDamaged = true;  // the window's picture must be drawn again
  bool closed = false;        // once closed, every wait throws WindowClosed again
  bool cursorDrawn = false;
};

}  // namespace

std::unique_ptr<Backend> openWindowBackend(const std::string& title, std::string& error) {
  passOverLostWakeups();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // When no display answers, SDL falls back to drivers that show nothing and
  // take no keys; only a user who asks for one by SDL_VIDEODRIVER gets it.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    SDL_Quit();
    error = "no display found (DISPLAY or WAYLAND_DISPLAY is not set or does not answer)";
    return nullptr;
  }
  // On X11 the window's pixels are the X server's shared image. SDL would
  // otherwise make them an OpenGL texture, which without a GPU means a
  // software GL renderer costing far more than the picture (a user with a GPU
  // may ask for it by SDL_FRAMEBUFFER_ACCELERATION=1).
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth,
                       kStartHeight, SDL_WINDOW_RESIZABLE);
  if (!window || !SDL_GetWindowSurface(window)) {
    error = SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<WindowBackend>(window);
}

}  // namespace platform
