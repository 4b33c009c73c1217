// What the game needs of a display: show an 800 × 600 5-6-5 frame, whole or by the
// rectangles that changed. The game draws only into memory surfaces; the device just
// presents the front buffer. No display-mode change: the SDL device scales the frame
// into its full-screen desktop window.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/Blit.h"
#include "platform/Surface.h"

struct DisplayDevice {
    virtual ~DisplayDevice() = default;
    // Opens the device for frames of width × height; false when it cannot.
    virtual bool Open(int width, int height) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Shows frame. changed lists the rectangles that differ from the last present
    // (within the frame); empty means the whole frame.
    virtual void Present(const Surface& frame, std::span<const PixelRect> changed) = 0;
};

// Where a frame of frameW × frameH is shown in a window of windowW × windowH: the
// largest rectangle of the frame's aspect that fits, centred (1440 × 1080 on a 1920 ×
// 1080 screen, 1.8 times). Width or height of 0 when the window has no area.
struct PresentRect {
    int x, y, w, h;
    bool operator==(const PresentRect&) const = default;
};
PresentRect ComputePresentRect(int windowW, int windowH, int frameW = 800, int frameH = 600);

// How a picture of presentSize window pixels is drawn from a frame line of frameSize
// pixels, for each window pixel: the frame pixel it starts in and how much of it that
// one gives, in 256ths (256: all of it); the rest comes from the next frame pixel. Each
// window pixel takes the frame pixels it covers by how much of it each covers, as a
// whole-number enlargement reduced smoothly would: every frame pixel stays a sharp
// block and only the window pixels on a block's edge mix two colours (at 1.8 times
// every frame pixel keeps at least one window pixel of its own colour). A window
// smaller than the frame shows the frame pixel under each window pixel's centre.
struct ScaleStep {
    int first;
    int weight;
    bool operator==(const ScaleStep&) const = default;
};
std::vector<ScaleStep> ComputeScaleSteps(int frameSize, int presentSize);

// The frame drawn at the size of its present rectangle, as 8-8-8 pixels (0x00RRGGBB),
// wherever the caller keeps the picture between presents (the display's texture), so
// that a change redraws only the window pixels it reaches.
class ScaledPicture {
  public:
    // For frames of frameW × frameH shown as w × h.
    void Resize(int frameW, int frameH, int w, int h);
    // The rectangle of the picture whose pixels frame rectangle changed reaches; empty
    // (all 0) when none.
    PixelRect Reach(const PixelRect& changed) const;
    // Draws the picture's pixels of rectangle r (cut to the picture) from frame
    // (framePitch pixels a row) into out, which holds r's top left pixel, outPitch
    // pixels a row.
    void Draw(const uint16_t* frame, int framePitch, const PixelRect& r, uint32_t* out,
              int outPitch);
    // Draw of what changed reaches into pixels, which start black; returns that
    // rectangle of the picture.
    PixelRect Update(const uint16_t* frame, int framePitch, const PixelRect& changed);

    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // width × height once Update has drawn

  private:
    // Frame row src's pixels scaled across to the picture's columns x0 .. x1 - 1.
    void ScaleAcross(const uint16_t* src, int x0, int x1, uint32_t* out);

    int m_frameW = 0, m_frameH = 0;
    std::vector<ScaleStep> m_columns, m_rows;
    // The frame pixels of one row, four 16-bit channels each, and its last pixel again.
    std::vector<uint16_t> m_line;
    // Each column's weight doubled, four times (a pixel's channels), and where its frame
    // pixel starts in m_line.
    std::vector<int16_t> m_columnWeights;
    std::vector<int32_t> m_columnAt;
    std::vector<uint32_t> m_across[2]; // two frame rows scaled across, for Draw
};

// A window pixel mapped into the frame shown in present, clamped to 0..frameW - 1 and
// 0..frameH - 1: the borders around the picture count as its nearest edge, so the edge
// pixels (0 and 799, 0 and 599) are always reachable.
struct ScreenPoint {
    int x, y;
    bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint MapWindowToScreen(int windowX, int windowY, const PresentRect& present,
                              int frameW = 800, int frameH = 600);
// The window pixel at the centre of frame pixel (x, y): where the pointer is put when
// the game places it.
ScreenPoint MapScreenToWindow(int x, int y, const PresentRect& present, int frameW = 800,
                              int frameH = 600);
