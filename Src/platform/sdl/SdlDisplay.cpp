// The display layer on SDL: only the rectangles that changed are uploaded, and the
// picture fills the rectangle ComputePresentRect gives. At a whole-number scale (1, 2,
// 3 times) the frame goes into one 5-6-5 streaming texture copied nearest pixel; at any
// other (1.8 times on 1080 lines) our own ScaledPicture draws the window's pixels of
// what changed straight into a texture of the picture's size, copied one to one.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/SdlVideo.h"
#include "platform/Platform.h"

namespace {

class SdlDisplayDevice;
SdlDisplayDevice* gOpenDisplay = nullptr;

class SdlDisplayDevice : public DisplayDevice {
  public:
    ~SdlDisplayDevice() override { Close(); }

    bool Open(int width, int height) override
    {
        if (m_renderer) return true;
        SDL_Window* window = SdlMainWindow();
        if (!window) return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // No vsync: a small frame must not wait for the display, the loops pace themselves.
        m_renderer = SDL_CreateRenderer(window, -1, 0);
        if (!m_renderer) return false;
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!m_texture) {
            Close();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m_renderer, &info);
        m_name = info.name ? info.name : "";
        // The software renderer draws into the window's own surface, which keeps its
        // pixels between presents; only there may a present redraw part of the window.
        m_keepsPixels = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        m_width = width;
        m_height = height;
        m_windowW = m_windowH = -1;
        m_hasFrame = false;
        m_shown.assign(size_t(width) * size_t(height), 0);
        m_exposed = false;
        m_thread = SDL_ThreadID();
        SDL_AddEventWatch(&SdlDisplayDevice::WatchEvents, this);
        gOpenDisplay = this;
        return true;
    }

    void Close() override
    {
        SDL_DelEventWatch(&SdlDisplayDevice::WatchEvents, this);
        if (m_scaledTexture) SDL_DestroyTexture(m_scaledTexture);
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        m_scaledTexture = nullptr;
        m_scaled = false;
        m_texture = nullptr;
        m_renderer = nullptr;
        if (gOpenDisplay == this) gOpenDisplay = nullptr;
    }

    bool IsOpen() const override { return m_renderer != nullptr; }

    void Present(const Surface& frame, std::span<const PixelRect> changed) override
    {
        if (!m_renderer || frame.width != m_width || frame.height != m_height) return;
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(m_renderer, &ww, &wh);
        // A window damaged while no drawing thread could answer is redrawn whole now.
        bool redrawWindow = m_exposed.exchange(false);
        if (ww != m_windowW || wh != m_windowH) {
            Relayout(ww, wh);
            redrawWindow = true;
        }
        // Only what differs from the frame on show is uploaded and drawn. The game
        // redraws its cursor in place many times a second, and a renderer that draws on
        // the processor (the offscreen driver's) spends milliseconds on each present;
        // a present that changes nothing visible is left out.
        const PixelRect all{0, 0, m_width, m_height};
        const std::span<const PixelRect> asked = changed.empty() ? std::span(&all, 1) : changed;
        m_changed.clear();
        for (const PixelRect& r : asked) {
            const PixelRect c = ClipRectTo(r, m_width, m_height);
            if (c.Width() <= 0 || c.Height() <= 0) continue;
            if (TakeChanges(frame, c) || !m_hasFrame) m_changed.push_back(c);
        }
        if (m_changed.empty() && !redrawWindow) return;
        if (m_scaled) {
            PresentScaled(redrawWindow);
            return;
        }
        const bool whole = m_changed.size() == 1 && m_changed[0] == all;
        for (const PixelRect& c : m_changed) {
            const SDL_Rect sr{c.left, c.top, c.Width(), c.Height()};
            SDL_UpdateTexture(m_texture, &sr, frame.row(c.top) + c.left, frame.pitch);
        }
        // Partial redraws need a window that keeps its pixels and a whole-number scale,
        // at which each frame pixel covers its own block of window pixels.
        const bool integerScale = m_present.w % m_width == 0 && m_present.w / m_width > 0 &&
                                  m_present.w / m_width == m_present.h / m_height;
        if (m_keepsPixels && !redrawWindow && integerScale) {
            const int k = m_present.w / m_width;
            if (whole) {
                const SDL_Rect dr{m_present.x, m_present.y, m_present.w, m_present.h};
                SDL_RenderCopy(m_renderer, m_texture, nullptr, &dr);
            } else {
                for (const PixelRect& c : m_changed) {
                    const SDL_Rect sr{c.left, c.top, c.Width(), c.Height()};
                    const SDL_Rect dr{m_present.x + c.left * k, m_present.y + c.top * k,
                                      c.Width() * k, c.Height() * k};
                    SDL_RenderCopy(m_renderer, m_texture, &sr, &dr);
                }
            }
        } else {
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_renderer);
            const SDL_Rect dr{m_present.x, m_present.y, m_present.w, m_present.h};
            SDL_RenderCopy(m_renderer, m_texture, nullptr, &dr);
        }
        SDL_RenderPresent(m_renderer);
        m_hasFrame = true;
    }

    bool ReadPresented(Surface& out)
    {
        if (!m_renderer || m_present.w <= 0) return false;
        std::vector<uint16_t> window(size_t(m_windowW) * size_t(m_windowH));
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB565, window.data(),
                                 m_windowW * 2) != 0)
            return false;
        out.Allocate(m_width, m_height);
        for (int y = 0; y < m_height; ++y) {
            const ScreenPoint p0 = MapScreenToWindow(0, y, m_present, m_width, m_height);
            for (int x = 0; x < m_width; ++x) {
                const ScreenPoint p = MapScreenToWindow(x, y, m_present, m_width, m_height);
                out.row(y)[x] = window[size_t(p0.y) * size_t(m_windowW) + size_t(p.x)];
            }
        }
        return true;
    }

    const char* Name() const { return m_name.c_str(); }

  private:
    // Copies the rows of rectangle r of the frame that differ from the frame on show
    // into m_shown; true when any did.
    bool TakeChanges(const Surface& frame, const PixelRect& r)
    {
        bool any = false;
        const size_t bytes = size_t(r.Width()) * sizeof(uint16_t);
        for (int y = r.top; y < r.bottom; ++y) {
            const uint16_t* from = frame.row(y) + r.left;
            uint16_t* shown = m_shown.data() + size_t(y) * size_t(m_width) + size_t(r.left);
            if (std::memcmp(from, shown, bytes) == 0) continue;
            std::memcpy(shown, from, bytes);
            any = true;
        }
        return any;
    }

    // A window uncovered or otherwise damaged by the desktop asks to be drawn again.
    // The texture always holds the whole last frame, so the window is redrawn from it
    // at once, without waiting for the game's next full frame, which may be long in
    // coming when nothing on screen changes.
    static int SDLCALL WatchEvents(void* self, SDL_Event* e)
    {
        auto* d = static_cast<SdlDisplayDevice*>(self);
        if (e->type != SDL_WINDOWEVENT || e->window.event != SDL_WINDOWEVENT_EXPOSED) return 0;
        SDL_Window* window = SdlMainWindow();
        if (window && e->window.windowID != SDL_GetWindowID(window)) return 0;
        // Drawing stays on the thread that draws; from any other the next present
        // redraws the window whole.
        if (SDL_ThreadID() == d->m_thread)
            d->RedrawWindow();
        else
            d->m_exposed = true;
        return 0;
    }

    void RedrawWindow()
    {
        if (!m_renderer || !m_hasFrame) return;
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(m_renderer, &ww, &wh);
        if (ww != m_windowW || wh != m_windowH) Relayout(ww, wh);
        DrawWholeWindow();
        SDL_RenderPresent(m_renderer);
    }

    // The window's size is ww × wh now: where the picture goes, and at a scale that is
    // no whole number the picture of that size, drawn whole from the frame on show.
    void Relayout(int ww, int wh)
    {
        m_windowW = ww;
        m_windowH = wh;
        m_present = ComputePresentRect(ww, wh, m_width, m_height);
        const bool integerScale = m_present.w > 0 && m_present.w % m_width == 0 &&
                                  m_present.h % m_height == 0 &&
                                  m_present.w / m_width == m_present.h / m_height;
        const bool scaled = m_present.w > m_width && !integerScale;
        if (m_scaledTexture &&
            (!scaled || m_picture.width != m_present.w || m_picture.height != m_present.h)) {
            SDL_DestroyTexture(m_scaledTexture);
            m_scaledTexture = nullptr;
        }
        m_scaled = false;
        if (!scaled) {
            // The frame texture was left alone while the picture was scaled.
            if (m_hasFrame) SDL_UpdateTexture(m_texture, nullptr, m_shown.data(), m_width * 2);
            return;
        }
        if (!m_scaledTexture)
            m_scaledTexture =
                SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  m_present.w, m_present.h);
        // Without that texture the frame is still shown, nearest pixel.
        if (!m_scaledTexture) return;
        m_scaled = true;
        m_picture.Resize(m_width, m_height, m_present.w, m_present.h);
        DrawPicture(m_picture.Reach({0, 0, m_width, m_height}));
    }

    // Draws rectangle r of the picture from the frame on show straight into the
    // texture, which keeps the picture between presents. A texture that will not lock
    // as 32-bit rows gets r drawn aside and uploaded.
    void DrawPicture(const PixelRect& r)
    {
        const SDL_Rect sr{r.left, r.top, r.Width(), r.Height()};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_scaledTexture, &sr, &pixels, &pitch) == 0) {
            const bool rows =
                pitch % int(sizeof(uint32_t)) == 0 && pitch / int(sizeof(uint32_t)) >= r.Width();
            if (rows)
                m_picture.Draw(m_shown.data(), m_width, r, static_cast<uint32_t*>(pixels),
                               pitch / int(sizeof(uint32_t)));
            SDL_UnlockTexture(m_scaledTexture);
            if (rows) return;
        }
        m_aside.resize(size_t(r.Width()) * size_t(r.Height()));
        m_picture.Draw(m_shown.data(), m_width, r, m_aside.data(), r.Width());
        SDL_UpdateTexture(m_scaledTexture, &sr, m_aside.data(), r.Width() * int(sizeof(uint32_t)));
    }

    // A present at a scale that is no whole number: the picture's pixels that the
    // changed rectangles reach are drawn again and uploaded; a window that keeps its
    // pixels gets only those, one to one, any other the whole picture.
    void PresentScaled(bool redrawWindow)
    {
        std::vector<PixelRect>& drawn = m_drawn;
        drawn.clear();
        for (const PixelRect& c : m_changed) {
            const PixelRect r = m_picture.Reach(c);
            if (r.Width() <= 0 || r.Height() <= 0) continue;
            DrawPicture(r);
            drawn.push_back(r);
        }
        if (m_keepsPixels && !redrawWindow && m_hasFrame) {
            for (const PixelRect& r : drawn) {
                const SDL_Rect sr{r.left, r.top, r.Width(), r.Height()};
                const SDL_Rect dr{m_present.x + r.left, m_present.y + r.top, r.Width(), r.Height()};
                SDL_RenderCopy(m_renderer, m_scaledTexture, &sr, &dr);
            }
        } else {
            DrawWholeWindow();
        }
        SDL_RenderPresent(m_renderer);
        m_hasFrame = true;
    }

    // Black around the picture, the picture from the texture that holds it whole.
    void DrawWholeWindow()
    {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const SDL_Rect dr{m_present.x, m_present.y, m_present.w, m_present.h};
        SDL_RenderCopy(m_renderer, m_scaled ? m_scaledTexture : m_texture, nullptr, &dr);
    }

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    // At a scale that is no whole number: the picture at the window's size and the
    // texture it is uploaded to; m_scaled while both are in use.
    SDL_Texture* m_scaledTexture = nullptr;
    ScaledPicture m_picture;
    std::vector<uint32_t> m_aside; // a rectangle of the picture when the texture will not lock
    bool m_scaled = false;
    std::vector<PixelRect> m_drawn;
    std::string m_name;
    bool m_keepsPixels = false;
    int m_width = 0, m_height = 0;
    int m_windowW = -1, m_windowH = -1;
    PresentRect m_present{0, 0, 0, 0};
    bool m_hasFrame = false;          // the texture holds a whole frame
    std::vector<uint16_t> m_shown;    // the frame as last uploaded, width × height
    std::vector<PixelRect> m_changed; // the rectangles of this present that differ
    std::atomic<bool> m_exposed{false};
    SDL_threadID m_thread = 0;
};

} // namespace

std::unique_ptr<DisplayDevice> CreateSdlDisplayDevice()
{
    return std::make_unique<SdlDisplayDevice>();
}

bool SdlReadPresentedFrame(Surface& out)
{
    return gOpenDisplay && gOpenDisplay->ReadPresented(out);
}

const char* SdlRendererName()
{
    return gOpenDisplay ? gOpenDisplay->Name() : "";
}
