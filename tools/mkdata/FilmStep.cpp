// The films of the data set: the title sequence, the credits and the campaigns' cut
// scenes, put together from the data set's own pictures (a map picture, the unit
// icons, fire and explosion frames, the large flags) and its own music and effects,
// and encoded with libavcodec as QuickTime movies of 640 × 480 at 24 frames a second
// with 22050 Hz mono sound into the "cine" folder.
//
// Every text, picture and sound of a film is made here or by an earlier step; the
// films run in parallel, one encoder each, so they add little to the build.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "InterfaceArt.h"
#include "Mkdata.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "engine/Shape.h"
#include "platform/Audio.h"
#include "platform/Font.h"
#include "platform/Kernel.h"

namespace {

constexpr int FILM_W = 640;
constexpr int FILM_H = 480;
constexpr int FPS = 24;
constexpr int RATE = AUDIO_RATE;
constexpr int COUNTRY_US = 1;
constexpr int COUNTRY_CHINA = 3;

// ---- Pixels -------------------------------------------------------------------------------

struct Rgb8 {
    int r, g, b;
};

inline Rgb8 Unpack(uint16_t p)
{
    const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

inline uint16_t Pack(int r, int g, int b)
{
    return Rgb565(uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)),
                  uint8_t(std::clamp(b, 0, 255)));
}

// a of 0..256: how much of c covers p.
inline uint16_t Over(uint16_t p, Rgb8 c, int a)
{
    const Rgb8 d = Unpack(p);
    return Pack(d.r + ((c.r - d.r) * a >> 8), d.g + ((c.g - d.g) * a >> 8),
                d.b + ((c.b - d.b) * a >> 8));
}

// Brightness of the whole frame to k / 256, towards a tint.
void Shade(Surface& f, int k, Rgb8 tint = {0, 0, 0})
{
    if (k >= 256) return;
    k = std::max(k, 0);
    for (uint16_t& p : f.pixels)
        p = Over(p, tint, 256 - k);
}

// A band that darkens towards the bottom (or top) of the frame, for captions.
void Vignette(Surface& f, int top, int height, bool downwards, int strength)
{
    for (int y = std::max(0, top); y < std::min(f.height, top + height); ++y) {
        const int t = downwards ? (y - top) : (top + height - 1 - y);
        const int a = strength * t / std::max(1, height);
        uint16_t* row = f.row(y);
        for (int x = 0; x < f.width; ++x)
            row[x] = Over(row[x], {8, 10, 6}, a);
    }
}

// A keyed sprite scaled by a whole number, nearest pixel; alpha 0..256.
void Sprite(Surface& f, const Surface& s, int x, int y, int scale = 1, int alpha = 256,
            bool mirror = false)
{
    for (int sy = 0; sy < s.height; ++sy) {
        const uint16_t* src = s.row(sy);
        for (int sx = 0; sx < s.width; ++sx) {
            const uint16_t p = src[mirror ? s.width - 1 - sx : sx];
            if (p == COLOR_KEY_565) continue;
            for (int dy = 0; dy < scale; ++dy) {
                const int py = y + sy * scale + dy;
                if (py < 0 || py >= f.height) continue;
                uint16_t* row = f.row(py);
                for (int dx = 0; dx < scale; ++dx) {
                    const int px = x + sx * scale + dx;
                    if (px < 0 || px >= f.width) continue;
                    row[px] = alpha >= 256 ? p : Over(row[px], Unpack(p), alpha);
                }
            }
        }
    }
}

// A part of a big picture, copied into the whole frame.
void View(Surface& f, const Surface& picture, int x, int y)
{
    x = std::clamp(x, 0, std::max(0, picture.width - f.width));
    y = std::clamp(y, 0, std::max(0, picture.height - f.height));
    for (int row = 0; row < f.height; ++row) {
        if (y + row >= picture.height) break;
        std::memcpy(f.row(row), picture.row(y + row) + x,
                    size_t(std::min(f.width, picture.width - x)) * 2);
    }
}

// ---- Text ---------------------------------------------------------------------------------

// A line of text in the game font at a scale, made once, painted in any frame.
struct Caption {
    int width = 0, height = 0;
    std::vector<uint8_t> cover; // 0..255
};

Caption MakeCaption(const char* text, int scale)
{
    Caption c;
    const int w = TextWidth(text);
    if (w <= 0) return c;
    Mask m(w * scale + 2 * scale + 4, FONT_LINE_HEIGHT * scale + 4);
    MaskText(m, scale + 2, 2, text, scale);
    c.width = m.width;
    c.height = m.height;
    c.cover.resize(m.cover.size());
    for (size_t i = 0; i < m.cover.size(); ++i)
        c.cover[i] = uint8_t(std::clamp(m.cover[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return c;
}

// Paints a caption centred on cx with a shadow 2 px down-right; alpha 0..256.
void Paint(Surface& f, const Caption& c, int cx, int y, Rgb8 colour, int alpha, int shadow = 2)
{
    if (alpha <= 0) return;
    const int x0 = cx - c.width / 2;
    for (int pass = 0; pass < 2; ++pass) {
        const int off = pass == 0 ? shadow : 0;
        if (pass == 0 && !shadow) continue;
        const Rgb8 ink = pass == 0 ? Rgb8{0, 0, 0} : colour;
        const int strength = pass == 0 ? alpha * 6 / 10 : alpha;
        for (int yy = 0; yy < c.height; ++yy) {
            const int py = y + yy + off;
            if (py < 0 || py >= f.height) continue;
            uint16_t* row = f.row(py);
            const uint8_t* cov = c.cover.data() + size_t(yy) * size_t(c.width);
            for (int xx = 0; xx < c.width; ++xx) {
                const int px = x0 + xx + off;
                if (!cov[xx] || px < 0 || px >= f.width) continue;
                row[px] = Over(row[px], ink, cov[xx] * strength >> 8);
            }
        }
    }
}

// 0..256 over [in, in + ramp] rising and [out - ramp, out] falling.
int Envelope(double t, double in, double out, double ramp = 0.6)
{
    if (t < in || t > out) return 0;
    const double a = std::min({1.0, (t - in) / ramp, (out - t) / ramp});
    return int(a * 256);
}

// ---- Art of the data set ------------------------------------------------------------------

// The map picture darkened towards a tint, made once rather than in every frame: for
// the flags of the title sequence, the credits, the victories and the defeats.
enum Dim { DIM_FLAGS, DIM_CREDITS, DIM_VICTORY, DIM_DEFEAT, DIM_COUNT };
struct DimLook {
    int keep;
    Rgb8 tint;
};
constexpr DimLook kDims[DIM_COUNT] = {
    {90, {20, 24, 16}}, {110, {18, 22, 14}}, {150, {40, 34, 16}}, {130, {30, 20, 16}}};

struct FilmArt {
    Surface map;                      // a whole map picture
    Surface dim[DIM_COUNT];           // the same, darkened
    std::vector<Surface> tank[2];     // facings of a tank of each side
    std::vector<Surface> infantry[2]; // and of an infantry unit
    std::vector<Surface> fighter[2];
    std::vector<Surface> artillery[2];
    std::vector<Surface> fire;    // muzzle frames, 9 facings in runs
    std::vector<Surface> explode; // explosion frames
    Surface flag[2];              // large flags: China's and the United States'
    std::vector<int16_t> march, triumph, sombre, shot, blast;
    Caption title, subtitle, small[2], victory, defeat, brilliant, credits[16];
    int creditCount = 0;
    Caption campaign[2], campaignLine[2];
};

// The images of a shape file, each on a keyed surface of its own size.
bool ShapeImages(MkdataContext& ctx, const std::string& member, std::vector<Surface>& out)
{
    auto it = ctx.archiveMembers.find(member);
    if (it == ctx.archiveMembers.end()) return MkdataFail("films: no %s", member.c_str());
    std::vector<uint8_t> bytes = it->second;
    ShapeSet set{};
    if (!LoadShapeSetFromMemory(bytes.data(), uint32_t(bytes.size()), &set))
        return MkdataFail("films: %s does not load", member.c_str());
    for (int n = 0;; ++n) {
        int32_t w = 0, h = 0;
        if (!GetShapeImageSize(&set, n, &w, &h)) break;
        Surface s;
        ArtNewSurface(s, w, h);
        s.hasColorKey = true;
        SurfaceView view{0, 0, w - 1, h - 1, &s};
        DrawShapeImage(&view, &set, n, 0, 0, 0, nullptr);
        out.push_back(std::move(s));
    }
    FreeShapeSet(&set);
    return !out.empty() || MkdataFail("films: %s holds no image", member.c_str());
}

// The icon of the first catalogue entry of a class and nation.
bool UnitImages(MkdataContext& ctx, int equipClass, int country, std::vector<Surface>& out)
{
    for (int i = 1; i < gEquipmentCount && i < MAX_EQUIPMENT; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (e.equipClass != equipClass || e.country != country || !e.iconName[0]) continue;
        const std::string stem(e.iconName, strnlen(e.iconName, sizeof e.iconName));
        return ShapeImages(ctx, stem + ".s16", out);
    }
    // A nation without one borrows any nation's.
    for (int i = 1; i < gEquipmentCount && i < MAX_EQUIPMENT; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (e.equipClass != equipClass || !e.iconName[0]) continue;
        return ShapeImages(
            ctx, std::string(e.iconName, strnlen(e.iconName, sizeof e.iconName)) + ".s16", out);
    }
    return MkdataFail("films: no unit of class %d", equipClass);
}

// A whole map picture from its tiles in the "map" folder.
bool MapPicture(const MkdataContext& ctx, int picture, Surface& out)
{
    std::vector<std::vector<Surface>> tiles;
    for (int row = 0;; ++row) {
        std::vector<Surface> line;
        for (int col = 0;; ++col) {
            char name[32];
            MapTileName(picture, col, row, name, sizeof name);
            std::vector<uint8_t> bytes;
            if (!KernelReadHostFile(ctx.outDir + "map/" + name, bytes)) break;
            ShapeSet set{};
            if (!LoadShapeSetFromMemory(bytes.data(), uint32_t(bytes.size()), &set)) break;
            int32_t w = 0, h = 0;
            GetShapeImageSize(&set, 0, &w, &h);
            Surface s;
            ArtNewSurface(s, w, h, 0);
            SurfaceView view{0, 0, w - 1, h - 1, &s};
            DrawShapeImage(&view, &set, 0, 0, 0, 0, nullptr);
            FreeShapeSet(&set);
            line.push_back(std::move(s));
        }
        if (line.empty()) break;
        tiles.push_back(std::move(line));
    }
    if (tiles.empty()) return MkdataFail("films: map picture %d has no tiles", picture);
    int width = 0, height = 0;
    for (const Surface& s : tiles[0])
        width += s.width;
    for (const auto& line : tiles)
        height += line[0].height;
    ArtNewSurface(out, width, height, 0);
    int y = 0;
    for (const auto& line : tiles) {
        int x = 0;
        for (const Surface& s : line) {
            for (int r = 0; r < s.height && y + r < height; ++r)
                std::memcpy(out.row(y + r) + x, s.row(r), size_t(std::min(s.width, width - x)) * 2);
            x += s.width;
        }
        y += line[0].height;
    }
    return true;
}

bool ReadSound(const MkdataContext& ctx, const std::string& name, std::vector<int16_t>& out)
{
    std::vector<uint8_t> bytes;
    WavInfo info;
    if (!KernelReadHostFile(ctx.outDir + "wavs/" + name, bytes) || !ParseWav(bytes, info) ||
        info.bitsPerSample != 16 || info.channels != 1 || info.sampleRate != RATE)
        return MkdataFail("films: wavs/%s is not a %d Hz mono sound", name.c_str(), RATE);
    out.resize(info.dataSize / 2);
    std::memcpy(out.data(), bytes.data() + info.dataOffset, out.size() * 2);
    return true;
}

// The first effect of a numbered kind (2 firing, 3 destruction) the sound step made.
bool FirstEffect(const MkdataContext& ctx, int kind, std::vector<int16_t>& out)
{
    for (int n = 1; n < 1000; ++n)
        if (std::filesystem::exists(ctx.outDir + "wavs/" + std::to_string(kind * 1000 + n) +
                                    ".wav"))
            return ReadSound(ctx, std::to_string(kind * 1000 + n) + ".wav", out);
    return MkdataFail("films: no effect of kind %d", kind);
}

const char* const kCredits[] = {
    "VARNHOLT",
    "",
    "Game design and programming",
    "the Varnholt team",
    "",
    "Maps, units, flags and pictures",
    "drawn by our own tools",
    "",
    "Music composed for Varnholt",
    "played with FluidSynth and the TimGM6mb bank",
    "",
    "Built on SDL2, ENet and FFmpeg",
    "",
    "Thank you for playing",
};

bool LoadArt(MkdataContext& ctx, FilmArt& a)
{
    InitShapeLibrary(0, COLOR_KEY_565);
    if (!MapPicture(ctx, 1, a.map)) return false;
    for (int d = 0; d < DIM_COUNT; ++d) {
        a.dim[d] = a.map;
        Shade(a.dim[d], kDims[d].keep, kDims[d].tint);
    }
    const int nations[2] = {COUNTRY_CHINA, COUNTRY_US};
    for (int side = 0; side < 2; ++side)
        if (!UnitImages(ctx, CLASS_TANK, nations[side], a.tank[side]) ||
            !UnitImages(ctx, CLASS_INFANTRY, nations[side], a.infantry[side]) ||
            !UnitImages(ctx, CLASS_FIGHTER, nations[side], a.fighter[side]) ||
            !UnitImages(ctx, CLASS_ARTILLERY, nations[side], a.artillery[side]))
            return false;
    std::vector<Surface> flags;
    if (!ShapeImages(ctx, "fire.s16", a.fire) || !ShapeImages(ctx, "explode.s16", a.explode) ||
        !ShapeImages(ctx, "flags1.s16", flags))
        return false;
    if (flags.size() < size_t(COUNTRY_CHINA + 20)) return MkdataFail("films: too few flags");
    a.flag[0] = flags[size_t(COUNTRY_CHINA + 19)];
    a.flag[1] = flags[size_t(COUNTRY_US + 19)];
    if (!ReadSound(ctx, "cgp.wav", a.march) || !ReadSound(ctx, "credit.wav", a.triumph) ||
        !ReadSound(ctx, "wgp.wav", a.sombre) || !FirstEffect(ctx, 2, a.shot) ||
        !FirstEffect(ctx, 3, a.blast))
        return false;
    a.title = MakeCaption("VARNHOLT", 6);
    a.subtitle = MakeCaption("A war of nations on the hex map", 2);
    a.small[0] = MakeCaption("The eastern coalition", 2);
    a.small[1] = MakeCaption("The western alliance", 2);
    a.victory = MakeCaption("VICTORY", 5);
    a.defeat = MakeCaption("DEFEAT", 5);
    a.brilliant = MakeCaption("A brilliant victory", 3);
    a.campaign[0] = MakeCaption("VANGUARD", 5);
    a.campaign[1] = MakeCaption("WESTWARD", 5);
    a.campaignLine[0] = MakeCaption("Seven battles from the Ford to Chernov", 2);
    a.campaignLine[1] = MakeCaption("Two battles to break the line", 2);
    for (const char* line : kCredits)
        a.credits[a.creditCount++] = MakeCaption(line, line == kCredits[0] ? 4 : 2);
    return a.title.width > 0 || MkdataFail("films: the game font cannot be opened");
}

// ---- The encoder --------------------------------------------------------------------------

// What a film is made of: the data set's films are 640 × 480 MPEG-4 at 24 pictures a
// second with PCM sound; the fuzz seeds vary the size, the spacing of the pictures,
// the codecs and the channels of the sound.
struct FilmShape {
    int width = FILM_W, height = FILM_H;
    int pictureScale = FPS; // ticks a second of the picture track
    int pictureTicks = 1;   // ticks from one picture to the next
    AVCodecID picture = AV_CODEC_ID_MPEG4;
    AVCodecID sound = AV_CODEC_ID_PCM_S16LE;
    size_t stereoUntil = 0; // the sound is two channels before this sample, one after
};

class FilmWriter {
  public:
    explicit FilmWriter(const FilmShape& shape = {}) : m_shape(shape) {}
    ~FilmWriter() { Release(); }

    bool Open(const std::string& path)
    {
        m_path = path;
        if (avformat_alloc_output_context2(&m_format, nullptr, "mov", path.c_str()) < 0)
            return Fail("no QuickTime muxer");
        const AVCodec* vcodec = avcodec_find_encoder(m_shape.picture);
        const AVCodec* acodec = avcodec_find_encoder(m_shape.sound);
        if (!vcodec || !acodec) return Fail("no encoder for the picture or the sound");
        m_video = avcodec_alloc_context3(vcodec);
        m_vs = avformat_new_stream(m_format, nullptr);
        m_as = avformat_new_stream(m_format, nullptr);
        if (!m_video || !m_vs || !m_as) return Fail("out of memory");
        m_video->width = m_shape.width;
        m_video->height = m_shape.height;
        m_video->time_base = {1, m_shape.pictureScale};
        m_video->framerate = {m_shape.pictureScale, m_shape.pictureTicks};
        m_video->pix_fmt = vcodec->pix_fmts ? vcodec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        if (m_shape.picture == AV_CODEC_ID_MPEG4) m_video->pix_fmt = AV_PIX_FMT_YUV420P;
        m_video->gop_size = FPS * 2;
        m_video->max_b_frames = 0;
        m_video->flags |= AV_CODEC_FLAG_QSCALE;
        m_video->global_quality = FF_QP2LAMBDA * 3;
        m_video->thread_count = 1;
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(m_video, vcodec, nullptr) < 0)
            return Fail("the picture encoder does not open");
        // A sound that changes from stereo to mono needs an encoder for each.
        if (m_shape.stereoUntil > 0 && !OpenSound(acodec, 2, m_stereo)) return false;
        if (!OpenSound(acodec, 1, m_audio)) return false;
        if (avcodec_parameters_from_context(m_vs->codecpar, m_video) < 0 ||
            avcodec_parameters_from_context(m_as->codecpar, m_stereo ? m_stereo : m_audio) < 0)
            return Fail("the streams cannot be described");
        m_vs->time_base = m_video->time_base;
        m_as->time_base = {1, RATE};
        if (avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
            return Fail("cannot write");
        if (avformat_write_header(m_format, nullptr) < 0) return Fail("cannot write the header");
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        m_sound = av_frame_alloc();
        if (!m_packet || !m_frame || !m_sound) return Fail("out of memory");
        m_frame->format = m_video->pix_fmt;
        m_frame->width = m_shape.width;
        m_frame->height = m_shape.height;
        if (av_frame_get_buffer(m_frame, 0) < 0) return Fail("out of memory");
        m_sws =
            sws_getContext(m_shape.width, m_shape.height, AV_PIX_FMT_RGB565, m_shape.width,
                           m_shape.height, m_video->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
        return m_sws || Fail("no colour converter");
    }

    // One picture, and the sound that runs until the next.
    bool Add(const Surface& picture, const std::vector<int16_t>& pcm)
    {
        if (av_frame_make_writable(m_frame) < 0) return Fail("frame");
        const uint8_t* src[4] = {reinterpret_cast<const uint8_t*>(picture.pixels.data()), nullptr,
                                 nullptr, nullptr};
        const int stride[4] = {picture.pitch, 0, 0, 0};
        sws_scale(m_sws, src, stride, 0, m_shape.height, m_frame->data, m_frame->linesize);
        m_frame->pts = m_frames++ * m_shape.pictureTicks;
        if (!Encode(m_video, m_vs, m_frame)) return false;
        const int64_t ticks = m_frames * m_shape.pictureTicks;
        return AddSound(pcm, std::min(pcm.size(), size_t(ticks * RATE / m_shape.pictureScale)));
    }

    // The rest of the sound (a track may run on past the last picture), then the end.
    bool Finish(const std::vector<int16_t>& pcm = {})
    {
        if (!AddSound(pcm, pcm.size())) return false;
        if (!Encode(m_video, m_vs, nullptr)) return false;
        if (m_stereo && !m_stereoDone && !Encode(m_stereo, m_as, nullptr)) return false;
        if (!Encode(m_audio, m_as, nullptr)) return false;
        if (av_write_trailer(m_format) < 0) return Fail("cannot finish the file");
        return true;
    }

    const std::string& error() const { return m_error; }

  private:
    bool Fail(const char* why)
    {
        m_error = why;
        return false;
    }

    bool OpenSound(const AVCodec* codec, int channels, AVCodecContext*& ctx)
    {
        ctx = avcodec_alloc_context3(codec);
        if (!ctx) return Fail("out of memory");
        // 16-bit samples, interleaved or one plane a channel, as the encoder takes them.
        ctx->sample_fmt = AV_SAMPLE_FMT_S16;
        for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P) {
                ctx->sample_fmt = *f;
                break;
            }
        ctx->sample_rate = RATE;
        av_channel_layout_default(&ctx->ch_layout, channels);
        ctx->time_base = {1, RATE};
        if (m_shape.sound != AV_CODEC_ID_PCM_S16LE) ctx->bit_rate = 32000 * channels;
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(ctx, codec, nullptr) < 0) return Fail("the sound encoder does not open");
        return true;
    }

    // The mono samples up to until, in frames as the encoder wants them, each channel
    // of a stereo stretch the same.
    bool AddSound(const std::vector<int16_t>& pcm, size_t until)
    {
        while (m_samples < until) {
            const bool stereo = m_stereo && m_samples < m_shape.stereoUntil;
            if (m_stereo && !stereo && !m_stereoDone) {
                // The stereo encoder gives up what it holds before the mono one starts.
                if (!Encode(m_stereo, m_as, nullptr)) return false;
                m_stereoDone = true;
            }
            AVCodecContext* ctx = stereo ? m_stereo : m_audio;
            const size_t end = stereo ? std::min(until, m_shape.stereoUntil) : until;
            const size_t step = ctx->frame_size > 0 ? size_t(ctx->frame_size) : 1024;
            const int n = int(std::min(step, end - m_samples));
            // A fixed frame size is kept to the last frame, padded with silence.
            const int size = ctx->frame_size > 0 ? ctx->frame_size : n;
            av_frame_unref(m_sound);
            m_sound->format = ctx->sample_fmt;
            m_sound->sample_rate = RATE;
            if (av_channel_layout_copy(&m_sound->ch_layout, &ctx->ch_layout) < 0)
                return Fail("out of memory");
            m_sound->nb_samples = size;
            if (av_frame_get_buffer(m_sound, 0) < 0) return Fail("out of memory");
            const int channels = ctx->ch_layout.nb_channels;
            const bool planar = ctx->sample_fmt == AV_SAMPLE_FMT_S16P;
            for (int i = 0; i < size; ++i) {
                const int16_t v = i < n ? pcm[m_samples + size_t(i)] : 0;
                for (int c = 0; c < channels; ++c) {
                    if (planar)
                        reinterpret_cast<int16_t*>(m_sound->data[c])[i] = v;
                    else
                        reinterpret_cast<int16_t*>(m_sound->data[0])[i * channels + c] = v;
                }
            }
            m_sound->pts = int64_t(m_samples);
            m_samples += size_t(n);
            if (!Encode(ctx, m_as, m_sound)) return false;
        }
        return true;
    }

    bool Encode(AVCodecContext* ctx, AVStream* stream, const AVFrame* frame)
    {
        if (avcodec_send_frame(ctx, frame) < 0) return Fail("the encoder refused a frame");
        for (;;) {
            const int r = avcodec_receive_packet(ctx, m_packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return Fail("the encoder failed");
            if (ctx == m_video) {
                // Each picture lasts until the next is due; the last one too, so the
                // picture track runs as long as the film.
                m_packet->duration = m_shape.pictureTicks;
            } else if (m_stereo) {
                // Sound packets follow one another, whichever of the two encoders made them.
                m_packet->pts = m_packet->dts = m_soundPts;
                m_soundPts += m_packet->duration > 0 ? m_packet->duration : ctx->frame_size;
            }
            av_packet_rescale_ts(m_packet, ctx->time_base, stream->time_base);
            m_packet->stream_index = stream->index;
            if (av_interleaved_write_frame(m_format, m_packet) < 0) return Fail("cannot write");
        }
    }

    void Release()
    {
        sws_freeContext(m_sws);
        av_frame_free(&m_frame);
        av_frame_free(&m_sound);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_video);
        avcodec_free_context(&m_audio);
        avcodec_free_context(&m_stereo);
        if (m_format) {
            if (m_format->pb) avio_closep(&m_format->pb);
            avformat_free_context(m_format);
        }
        m_format = nullptr;
    }

    FilmShape m_shape;
    std::string m_path, m_error;
    AVFormatContext* m_format = nullptr;
    AVCodecContext *m_video = nullptr, *m_audio = nullptr, *m_stereo = nullptr;
    AVStream *m_vs = nullptr, *m_as = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame *m_frame = nullptr, *m_sound = nullptr;
    SwsContext* m_sws = nullptr;
    int64_t m_frames = 0;
    size_t m_samples = 0;
    int64_t m_soundPts = 0;
    bool m_stereoDone = false;
};

// ---- Sound tracks --------------------------------------------------------------------------

// A stretch of a music track from `from` seconds, with a fade in and out.
std::vector<int16_t> MusicBed(const std::vector<int16_t>& music, double from, double seconds,
                              float gain)
{
    const size_t n = size_t(seconds * RATE);
    std::vector<int16_t> out(n);
    const size_t start = size_t(from * RATE);
    const size_t fadeIn = RATE / 2, fadeOut = RATE * 3 / 2;
    for (size_t i = 0; i < n && !music.empty(); ++i) {
        float g = gain;
        if (i < fadeIn) g *= float(i) / float(fadeIn);
        if (n - i < fadeOut) g *= float(n - i) / float(fadeOut);
        out[i] = int16_t(float(music[(start + i) % music.size()]) * g);
    }
    return out;
}

void MixIn(std::vector<int16_t>& bed, const std::vector<int16_t>& effect, double at, float gain)
{
    const size_t start = size_t(at * RATE);
    for (size_t i = 0; i < effect.size() && start + i < bed.size(); ++i)
        bed[start + i] =
            int16_t(std::clamp(int(bed[start + i]) + int(float(effect[i]) * gain), -32767, 32767));
}

// ---- Scenes --------------------------------------------------------------------------------

// A unit that rolls across the map from a to b between two moments, facing its way.
struct Mover {
    const std::vector<Surface>* frames;
    double x0, y0, x1, y1; // map pixels
    double from, to;       // seconds
    int facing;            // 0 down .. 4 right .. 8 up
    bool mirror = false;   // facing left instead
    int scale = 2;
};

struct MapPoint {
    double x, y;
};

MapPoint MoverAt(const Mover& m, double t)
{
    const double u = std::clamp((t - m.from) / std::max(0.01, m.to - m.from), 0.0, 1.0);
    return {m.x0 + (m.x1 - m.x0) * u, m.y0 + (m.y1 - m.y0) * u};
}

void DrawMover(Surface& f, const Mover& m, double t, int viewX, int viewY)
{
    const MapPoint p = MoverAt(m, t);
    const Surface& s = (*m.frames)[size_t(std::clamp(m.facing, 0, int(m.frames->size()) - 1))];
    Sprite(f, s, int(p.x) - viewX - s.width * m.scale / 2,
           int(p.y) - viewY - s.height * m.scale / 2, m.scale, 256, m.mirror);
}

// An explosion at a map point, starting at `at`.
void DrawBlast(Surface& f, const FilmArt& a, double x, double y, double at, double t, int viewX,
               int viewY, int scale = 2)
{
    if (a.explode.empty() || t < at) return;
    const size_t frame = size_t((t - at) * 12);
    if (frame >= a.explode.size()) return;
    const Surface& s = a.explode[frame];
    Sprite(f, s, int(x) - viewX - s.width * scale / 2, int(y) - viewY - s.height * scale / 2,
           scale);
}

// A muzzle flash of a unit facing right or left: the first run of the fire frames,
// ten frames for each facing, its box centred on the unit's.
constexpr size_t FIRE_RUN = 10;
void DrawFlash(Surface& f, const FilmArt& a, const Mover& gun, double at, double t, int viewX,
               int viewY)
{
    if (a.fire.size() < 9 * FIRE_RUN || t < at) return;
    const size_t k = size_t((t - at) * 20);
    if (k >= FIRE_RUN) return;
    const Surface& s = a.fire[4 * FIRE_RUN + k];
    const MapPoint p = MoverAt(gun, t);
    Sprite(f, s, int(p.x) - viewX - s.width, int(p.y) - viewY - s.height, 2, 256, gun.mirror);
}

// A flag waving: columns shift up and down along a travelling wave and shade with it.
void DrawWavingFlag(Surface& f, const Surface& flag, int cx, int cy, int scale, double t, int alpha)
{
    const int w = flag.width * scale, h = flag.height * scale;
    const int x0 = cx - w / 2, y0 = cy - h / 2;
    // The pole.
    for (int y = y0 - 8; y < y0 + h + 50 && y < f.height; ++y)
        for (int x = x0 - 7; x < x0 - 2; ++x)
            if (y >= 0 && x >= 0) f.row(y)[x] = Over(f.row(y)[x], {200, 190, 150}, alpha);
    for (int x = 0; x < w; ++x) {
        const double phase = double(x) / 40.0 - t * 4.0;
        const int dy = int(std::sin(phase) * (3.0 + x * 0.04));
        const int light = int(std::cos(phase) * 30.0);
        for (int y = 0; y < h; ++y) {
            const uint16_t p = flag.row(y / scale)[x / scale];
            if (p == COLOR_KEY_565) continue;
            const int px = x0 + x, py = y0 + y + dy;
            if (px < 0 || py < 0 || px >= f.width || py >= f.height) continue;
            Rgb8 c = Unpack(p);
            c = {c.r + light, c.g + light, c.b + light};
            f.row(py)[px] = Over(f.row(py)[px], c, alpha);
        }
    }
}

constexpr Rgb8 GOLD{216, 176, 72};
constexpr Rgb8 PARCHMENT{232, 224, 192};

using SceneFn = std::function<void(Surface&, double)>;

struct Film {
    std::string name;
    double seconds;
    SceneFn draw;
    std::vector<int16_t> sound;
};

// The title sequence: the map at dawn, the two sides' columns advancing and
// trading fire, the flags, the title.
Film IntroFilm(const FilmArt& a)
{
    Film film{"intro.mov", 26.0, {}, MusicBed(a.march, 0.0, 26.0, 0.8f)};
    const double shots[] = {8.4, 9.1, 10.0, 10.6, 11.5, 12.2, 13.0};
    for (double s : shots)
        MixIn(film.sound, a.shot, s, 0.6f);
    for (double s : {9.5, 11.0, 12.8})
        MixIn(film.sound, a.blast, s, 0.6f);
    // The camera holds on the field from 4 s: the western columns come in from the
    // left, the eastern ones from the right, and they meet in the middle.
    const std::vector<Mover> movers = {
        {&a.tank[1], 380, 760, 700, 730, 4.0, 16.0, 4},
        {&a.tank[1], 330, 850, 640, 820, 4.5, 16.0, 4},
        {&a.infantry[1], 360, 660, 620, 650, 4.0, 16.0, 4},
        {&a.tank[0], 1110, 740, 860, 730, 4.0, 16.0, 4, true},
        {&a.infantry[0], 1150, 830, 900, 810, 4.0, 16.0, 4, true},
        {&a.artillery[0], 1120, 640, 1010, 640, 4.0, 12.0, 4, true},
    };
    film.draw = [&a, movers](Surface& f, double t) {
        // The view drifts over the map: a slow pan from the west bank to the east.
        const double hold = std::min(t, 4.0);
        const int vx = int(260 + hold * 40 + std::max(0.0, t - 4.0) * 4);
        const int vy = int(420 + hold * 15);
        View(f, a.map, vx, vy);
        if (t >= 3.5 && t < 17.0) {
            for (const Mover& m : movers)
                DrawMover(f, m, t, vx, vy);
            // Fire between the columns: flashes at the guns, blasts among the enemy.
            for (double s : {8.4, 11.5})
                DrawFlash(f, a, movers[0], s, t, vx, vy);
            for (double s : {10.0, 13.0})
                DrawFlash(f, a, movers[1], s, t, vx, vy);
            for (double s : {9.1, 12.2})
                DrawFlash(f, a, movers[3], s, t, vx, vy);
            DrawFlash(f, a, movers[5], 10.6, t, vx, vy);
            DrawBlast(f, a, 1000, 735, 9.5, t, vx, vy, 3);
            DrawBlast(f, a, 960, 815, 11.0, t, vx, vy, 3);
            DrawBlast(f, a, 640, 735, 12.8, t, vx, vy, 3);
            // Aircraft sweep over the field.
            const Mover jet{&a.fighter[1], 300, 640, 1200, 600, 13.0, 16.0, 4};
            DrawMover(f, jet, t, vx, vy);
        }
        // Flags of the two sides.
        if (t >= 17.0) {
            View(f, a.dim[DIM_FLAGS], vx, vy);
            const int alpha = Envelope(t, 17.0, 21.8, 0.8);
            DrawWavingFlag(f, a.flag[0], 200, 200, 3, t, alpha);
            DrawWavingFlag(f, a.flag[1], 460, 200, 3, t + 1.3, alpha);
            Paint(f, a.small[0], 200, 330, PARCHMENT, Envelope(t, 17.5, 21.5));
            Paint(f, a.small[1], 460, 330, PARCHMENT, Envelope(t, 17.5, 21.5));
        }
        Vignette(f, 330, 150, true, 150);
        Paint(f, a.title, FILM_W / 2, 180, GOLD, Envelope(t, 1.0, 5.5, 1.2));
        Paint(f, a.title, FILM_W / 2, 190, GOLD, Envelope(t, 21.8, 26.0, 1.0), 3);
        Paint(f, a.subtitle, FILM_W / 2, 290, PARCHMENT, Envelope(t, 22.5, 26.0, 0.8));
        Paint(f, a.subtitle, FILM_W / 2, 280, PARCHMENT, Envelope(t, 2.0, 5.5, 1.0));
        // Fade in from black and out to black.
        Shade(f, Envelope(t, 0.0, 26.0, 1.5));
    };
    return film;
}

// The credits rolling up over the darkened map.
Film CreditsFilm(const FilmArt& a)
{
    const double seconds = 22.0;
    Film film{"credits.mov", seconds, {}, MusicBed(a.triumph, 0.0, seconds, 0.85f)};
    film.draw = [&a, seconds](Surface& f, double t) {
        View(f, a.dim[DIM_CREDITS], int(900 - t * 12), int(200 + t * 10));
        const double scroll = t * 42.0;
        int y = int(FILM_H + 20 - scroll);
        for (int i = 0; i < a.creditCount; ++i) {
            const Caption& c = a.credits[i];
            // The title and each heading in gold, the names under them in parchment.
            const Rgb8 ink = i == 0 || i % 3 == 2 ? GOLD : PARCHMENT;
            Paint(f, c, FILM_W / 2, y, ink, 256);
            y += std::max(c.height + 10, 34);
        }
        Vignette(f, 0, 60, false, 220);
        Vignette(f, FILM_H - 60, 60, true, 220);
        Shade(f, Envelope(t, 0.0, seconds, 1.0));
    };
    return film;
}

// A campaign opens: its name over its first battlefield, the player's columns
// moving up.
Film OpeningFilm(const FilmArt& a, const char* name, int campaign)
{
    Film film{name, 10.0, {}, MusicBed(campaign ? a.triumph : a.march, 6.0, 10.0, 0.8f)};
    constexpr int side = 1; // both campaigns are played by the western side
    film.draw = [&a, campaign](Surface& f, double t) {
        const int vx = campaign ? int(1100 - t * 25) : int(300 + t * 25), vy = campaign ? 800 : 300;
        View(f, a.map, vx, vy);
        const int dir = campaign ? -1 : 1;
        const double bx = vx + 320 - dir * 260;
        for (int i = 0; i < 3; ++i) {
            const Mover m{i == 1 ? &a.infantry[side] : &a.tank[side],
                          bx - dir * i * 60,
                          double(vy + 200 + i * 60),
                          bx + dir * 380 - dir * i * 60,
                          double(vy + 190 + i * 60),
                          0.5,
                          9.5,
                          4,
                          campaign == 1};
            DrawMover(f, m, t, vx, vy);
        }
        Vignette(f, 300, 180, true, 170);
        Paint(f, a.campaign[campaign], FILM_W / 2, 330, GOLD, Envelope(t, 1.0, 9.0, 1.0), 3);
        Paint(f, a.campaignLine[campaign], FILM_W / 2, 410, PARCHMENT, Envelope(t, 2.0, 9.0, 1.0));
        Shade(f, Envelope(t, 0.0, 10.0, 1.0));
    };
    return film;
}

// The end of a campaign won: the flag over the taken ground, the victory word.
Film VictoryFilm(const FilmArt& a, const char* name, int side, bool brilliant, int place)
{
    Film film{name, 10.0, {}, MusicBed(a.triumph, brilliant ? 20.0 : 12.0, 10.0, 0.9f)};
    MixIn(film.sound, a.blast, 0.6, 0.35f);
    film.draw = [&a, side, brilliant, place](Surface& f, double t) {
        View(f, a.dim[DIM_VICTORY], int(300 + place * 420 + t * 8), 300 + place * 180);
        DrawWavingFlag(f, a.flag[side], FILM_W / 2 + 30, 170, 3, t, Envelope(t, 0.3, 10.0, 1.0));
        // Units parade below the flag.
        for (int i = 0; i < 4; ++i) {
            const Mover m{i % 2 ? &a.infantry[side] : &a.tank[side],
                          -80.0 + i * 90,
                          390,
                          560.0 + i * 90,
                          390,
                          0.5,
                          9.5,
                          4};
            DrawMover(f, m, t, 0, 0);
        }
        Vignette(f, 260, 220, true, 160);
        Paint(f, brilliant ? a.brilliant : a.victory, FILM_W / 2, 272, GOLD,
              Envelope(t, 1.5, 9.5, 1.0), 3);
        Shade(f, Envelope(t, 0.0, 10.0, 0.8));
    };
    return film;
}

// The end of a campaign lost: burning ground, smoke, the defeat word.
Film DefeatFilm(const FilmArt& a, const char* name, int side, int place)
{
    Film film{name, 10.0, {}, MusicBed(a.sombre, 0.0, 10.0, 0.9f)};
    for (double s : {0.8, 2.6, 4.1})
        MixIn(film.sound, a.blast, s, 0.5f);
    film.draw = [&a, side, place](Surface& f, double t) {
        const int vx = 500 + place * 400, vy = int(300 + place * 300 + t * 6);
        View(f, a.dim[DIM_DEFEAT], vx, vy);
        // The broken column stands still; blasts fall among it.
        for (int i = 0; i < 3; ++i) {
            const Mover m{&a.tank[side],
                          double(vx + 180 + i * 110),
                          double(vy + 260 - i * 30),
                          double(vx + 180 + i * 110),
                          double(vy + 260 - i * 30),
                          0,
                          1,
                          3 + i};
            DrawMover(f, m, t, vx, vy);
        }
        DrawBlast(f, a, vx + 190, vy + 250, 0.8, t, vx, vy, 3);
        DrawBlast(f, a, vx + 300, vy + 230, 2.6, t, vx, vy, 3);
        DrawBlast(f, a, vx + 400, vy + 200, 4.1, t, vx, vy, 3);
        Vignette(f, 0, 200, false, 200);
        Paint(f, a.defeat, FILM_W / 2, 90, {200, 60, 40}, Envelope(t, 3.0, 9.5, 1.2), 3);
        Shade(f, Envelope(t, 0.0, 10.0, 1.0));
    };
    return film;
}

bool WriteFilm(const Film& film, const std::string& path, std::string& error)
{
    FilmWriter writer;
    if (!writer.Open(path)) {
        error = writer.error();
        return false;
    }
    Surface frame;
    frame.Allocate(FILM_W, FILM_H);
    const int frames = int(film.seconds * FPS);
    for (int i = 0; i < frames; ++i) {
        film.draw(frame, double(i) / FPS);
        if (!writer.Add(frame, film.sound)) {
            error = writer.error();
            return false;
        }
    }
    if (!writer.Finish(film.sound)) {
        error = writer.error();
        return false;
    }
    return true;
}

bool MakeFilms(MkdataContext& ctx)
{
    const auto started = std::chrono::steady_clock::now();
    auto art = std::make_unique<FilmArt>();
    if (!LoadArt(ctx, *art)) return false;
    const std::string dir = ctx.outDir + "cine/";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return MkdataFail("cannot make %s", dir.c_str());
    av_log_set_level(AV_LOG_ERROR);

    const FilmArt& a = *art;
    std::vector<Film> films = {
        IntroFilm(a),
        CreditsFilm(a),
        OpeningFilm(a, "vgopen.mov", 0),
        OpeningFilm(a, "wwopen.mov", 1),
        VictoryFilm(a, "vgwon.mov", 1, false, 0),
        VictoryFilm(a, "wwwon.mov", 1, false, 1),
        DefeatFilm(a, "vglost.mov", 1, 0),
        DefeatFilm(a, "wwlost.mov", 1, 1),
        VictoryFilm(a, "chinawin.mov", 0, true, 2),
        VictoryFilm(a, "uswin.mov", 1, true, 3),
    };
    // The longest first, so that the threads finish together.
    std::stable_sort(films.begin(), films.end(),
                     [](const Film& x, const Film& y) { return x.seconds > y.seconds; });
    std::vector<std::string> errors(films.size());
    std::atomic<size_t> next{0};
    const unsigned workers =
        std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(films.size()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < films.size();) {
                // Written under a temporary name, then renamed: a killed build leaves
                // no half film under the real name.
                const std::string path = dir + films[i].name;
                const std::string temp = path + ".part.mov";
                if (WriteFilm(films[i], temp, errors[i])) {
                    std::error_code rc;
                    std::filesystem::rename(temp, path, rc);
                    if (rc) errors[i] = "cannot rename the finished film";
                } else if (errors[i].empty()) {
                    errors[i] = "failed";
                }
                // A film that failed leaves nothing half written behind.
                if (!errors[i].empty()) {
                    std::error_code rc;
                    std::filesystem::remove(temp, rc);
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < films.size(); ++i)
        if (!errors[i].empty())
            return MkdataFail("film %s: %s", films[i].name.c_str(), errors[i].c_str());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::printf("mkdata: %zu films in %lld ms on %u threads\n", films.size(), (long long)ms,
                workers);
    return true;
}

MkdataStep s("films", 88, MakeFilms);

} // namespace

// The seeds of the movie fuzz target: small films of the same make as the data set's
// (a corner of a map picture drifting, a tone), with and without sound, and damaged
// copies of them; and films a campaign author might bring: an MP3 sound that goes
// from stereo to mono half way, pictures 1 ms apart, a sound that runs on after the
// last picture, and codecs no film may use.
bool WriteMovieSeeds(const std::string& datasetDir, const std::string& outDir)
{
    MkdataContext ctx;
    ctx.outDir = datasetDir;
    InitShapeLibrary(0, COLOR_KEY_565);
    Surface map;
    if (!MapPicture(ctx, 1, map)) return false;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    struct Seed {
        const char* name;
        FilmShape shape;
        int frames;
        int soundMs;  // length of the tone, 0 none
        bool damaged; // damaged copies are written beside it
    };
    auto shape = [](int w, int h) {
        FilmShape s;
        s.width = w;
        s.height = h;
        return s;
    };
    FilmShape mp3 = shape(96, 64);
    mp3.sound = AV_CODEC_ID_MP3;
    mp3.stereoUntil = 576 * 10;
    FilmShape dense = shape(32, 24);
    dense.pictureScale = 1000;
    FilmShape png = shape(32, 24);
    png.picture = AV_CODEC_ID_PNG;
    FilmShape mp2 = shape(32, 24);
    mp2.sound = AV_CODEC_ID_MP2;
    const Seed seeds[] = {
        {"small.mov", shape(96, 64), 12, 500, true},
        {"silent.mov", shape(64, 48), 8, 0, true},
        {"odd.mov", shape(50, 38), 6, 250, true},
        {"mp3-stereo-to-mono.mov", mp3, 12, 500, false},
        {"pictures-1ms-apart.mov", dense, 300, 0, false},
        {"sound-outlasts-pictures.mov", shape(32, 24), 6, 750, false},
        {"png-pictures.mov", png, 3, 100, false},
        {"mp2-sound.mov", mp2, 3, 250, false},
    };
    for (const Seed& seed : seeds) {
        FilmWriter writer(seed.shape);
        const std::string path = outDir + seed.name;
        if (!writer.Open(path)) return MkdataFail("seed %s: %s", seed.name, writer.error().c_str());
        std::vector<int16_t> tone;
        for (int i = 0; i < seed.soundMs * RATE / 1000; ++i)
            tone.push_back(int16_t(6000 * std::sin(i * 2 * 3.14159265 * 440 / RATE)));
        Surface frame;
        frame.Allocate(seed.shape.width, seed.shape.height);
        for (int i = 0; i < seed.frames; ++i) {
            View(frame, map, 300 + i * 7, 400 + i * 3);
            if (!writer.Add(frame, tone))
                return MkdataFail("seed %s: %s", seed.name, writer.error().c_str());
        }
        if (!writer.Finish(tone))
            return MkdataFail("seed %s: %s", seed.name, writer.error().c_str());
        if (!seed.damaged) continue;
        std::vector<uint8_t> bytes;
        if (!KernelReadHostFile(path, bytes))
            return MkdataFail("seed %s cannot be read", seed.name);
        // Cut in half, and with every seventh byte of the middle flipped.
        const std::string stem = std::string(seed.name, std::strlen(seed.name) - 4);
        KernelWriteHostFile(outDir + stem + "-cut.mov", bytes.data(), bytes.size() / 2);
        std::vector<uint8_t> flipped = bytes;
        for (size_t i = flipped.size() / 4; i < flipped.size() * 3 / 4; i += 7)
            flipped[i] ^= 0xA5;
        KernelWriteHostFile(outDir + stem + "-flipped.mov", flipped.data(), flipped.size());
    }
    return true;
}
