// The movie layer on FFmpeg: libavformat reads the file from memory (only as a
// QuickTime movie: anything else is refused), libavcodec decodes it, libswscale turns
// each shown picture into 5-6-5 and libswresample turns the whole sound track into
// 16-bit mono at the sound layer's rate when the movie opens.
//
// Every movie file is outside input. The demuxer and the decoders are given fixed
// limits (probe size, one thread, a picture size checked before and after opening),
// picture times are forced forward and capped, and every loop over packets has a
// bound, so no file can make playback hang or run away with memory.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "platform/Movie.h"

namespace {

// Pictures further apart than this are taken as a damaged time stamp.
constexpr int64_t MAX_FRAME_GAP_MS = 5000;
// Packets read in search of one picture before the rest of the file counts as unreadable.
constexpr int MAX_PACKETS_PER_PICTURE = 4096;
// Packets the decoder may refuse in a row before the picture track is given up.
constexpr int MAX_BAD_PACKETS = 64;
constexpr int IO_BUFFER_BYTES = 32 * 1024;

// The file's bytes as an AVIO source with its own read position.
struct MemorySource {
    std::span<const uint8_t> bytes;
    int64_t pos = 0;

    static int Read(void* opaque, uint8_t* buf, int size)
    {
        auto* s = static_cast<MemorySource*>(opaque);
        const int64_t left = int64_t(s->bytes.size()) - s->pos;
        if (left <= 0) return AVERROR_EOF;
        const int n = int(std::min<int64_t>(left, size));
        std::memcpy(buf, s->bytes.data() + s->pos, size_t(n));
        s->pos += n;
        return n;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* s = static_cast<MemorySource*>(opaque);
        const int64_t size = int64_t(s->bytes.size());
        if (whence & AVSEEK_SIZE) return size;
        int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: to = offset; break;
        case SEEK_CUR: to = s->pos + offset; break;
        case SEEK_END: to = size + offset; break;
        default: return AVERROR(EINVAL);
        }
        if (to < 0 || to > size) return AVERROR(EINVAL);
        s->pos = to;
        return to;
    }
};

// One demuxer over the bytes; the picture and the sound each get their own, so the
// whole sound track can be read at open while the pictures stream.
struct Demuxer {
    MemorySource source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    ~Demuxer()
    {
        if (format) avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool Open(std::span<const uint8_t> bytes, std::string& why)
    {
        source.bytes = bytes;
        auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_BYTES));
        if (!buffer) return Fail(why, "out of memory");
        io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, &source, MemorySource::Read, nullptr,
                                MemorySource::Seek);
        if (!io) {
            av_free(buffer);
            return Fail(why, "out of memory");
        }
        format = avformat_alloc_context();
        if (!format) return Fail(why, "out of memory");
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->probesize = 1 << 20;
        format->max_analyze_duration = 5 * AV_TIME_BASE;
        // Only the QuickTime container: a picture, a sound or any other file that a
        // looser probe would take for a movie is refused.
        const AVInputFormat* mov = av_find_input_format("mov");
        if (!mov) return Fail(why, "this build cannot read QuickTime movies");
        if (avformat_open_input(&format, nullptr, mov, nullptr) < 0) {
            format = nullptr; // freed by the failed open
            return Fail(why, "not a QuickTime movie, or its headers are damaged");
        }
        if (avformat_find_stream_info(format, nullptr) < 0)
            return Fail(why, "its streams cannot be read");
        return true;
    }

    static bool Fail(std::string& why, const char* text)
    {
        why = text;
        return false;
    }
};

AVCodecContext* OpenDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    // One thread: the same work on every machine, and nothing left running on a refusal.
    ctx->thread_count = 1;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 ||
        avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// Reads the whole sound track as 16-bit mono at rate; what cannot be decoded is left
// out. Capped at maxSamples.
std::vector<int16_t> ReadSound(std::span<const uint8_t> bytes, int rate, size_t maxSamples)
{
    std::vector<int16_t> out;
    Demuxer d;
    std::string why;
    if (rate <= 0 || !d.Open(bytes, why)) return out;
    const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return out;
    AVCodecContext* ctx = OpenDecoder(d.format->streams[index]);
    if (!ctx) return out;
    if (ctx->sample_rate <= 0 || ctx->sample_rate > 384000 || ctx->ch_layout.nb_channels <= 0 ||
        ctx->ch_layout.nb_channels > 16) {
        avcodec_free_context(&ctx);
        return out;
    }
    SwrContext* swr = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, rate, &ctx->ch_layout,
                            ctx->sample_fmt, ctx->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        avcodec_free_context(&ctx);
        return out;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int bad = 0;
    bool flushed = false;
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            if (frame->nb_samples > 0 && out.size() < maxSamples) {
                const int room = swr_get_out_samples(swr, frame->nb_samples);
                if (room > 0) {
                    const size_t at = out.size();
                    out.resize(at + size_t(room));
                    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
                    const int n = swr_convert(swr, &dst, room,
                                              const_cast<const uint8_t**>(frame->extended_data),
                                              frame->nb_samples);
                    out.resize(at + size_t(std::max(n, 0)));
                }
            }
            av_frame_unref(frame);
        }
    };
    while (packet && frame && out.size() < maxSamples && !flushed) {
        const int r = av_read_frame(d.format, packet);
        if (r < 0) {
            avcodec_send_packet(ctx, nullptr);
            flushed = true;
        } else {
            if (packet->stream_index == index) {
                if (avcodec_send_packet(ctx, packet) < 0 && ++bad > MAX_BAD_PACKETS) flushed = true;
            }
            av_packet_unref(packet);
        }
        drain();
    }
    if (out.size() > maxSamples) out.resize(maxSamples);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&ctx);
    return out;
}

class FfmpegMovie : public MovieFile {
  public:
    ~FfmpegMovie() override
    {
        sws_freeContext(m_sws);
        av_frame_free(&m_current);
        av_frame_free(&m_pending);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_video);
    }

    bool Open(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, int soundRate,
              std::string& why)
    {
        m_bytes.assign(bytes.begin(), bytes.end());
        if (!m_demux.Open(m_bytes, why)) return false;
        m_stream = av_find_best_stream(m_demux.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (m_stream < 0) return Fail(why, "it holds no picture track");
        const AVStream* stream = m_demux.format->streams[m_stream];
        const AVCodecParameters* par = stream->codecpar;
        if (par->width <= 0 || par->height <= 0) return Fail(why, "its picture has no size");
        if (par->width > maxWidth || par->height > maxHeight)
            return Fail(why, "its picture is larger than the screen");
        m_video = OpenDecoder(stream);
        if (!m_video) return Fail(why, "its picture cannot be decoded");
        m_width = m_video->width;
        m_height = m_video->height;
        if (m_width != par->width || m_height != par->height)
            return Fail(why, "its picture size is inconsistent");
        if (stream->time_base.num <= 0 || stream->time_base.den <= 0)
            return Fail(why, "its picture track has no time base");
        m_timeBase = stream->time_base;
        m_startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // The track's own rate; the average over its length comes out a little high
        // when the length is taken to the last picture's start.
        const AVRational rate = stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0
                                    ? stream->r_frame_rate
                                    : stream->avg_frame_rate;
        m_fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 24.0;
        if (!(m_fps >= 1.0 && m_fps <= 240.0)) m_fps = 24.0;
        m_frameMs = std::max<int64_t>(1, int64_t(1000.0 / m_fps + 0.5));

        m_packet = av_packet_alloc();
        m_current = av_frame_alloc();
        m_pending = av_frame_alloc();
        if (!m_packet || !m_current || !m_pending) return Fail(why, "out of memory");
        // A movie whose first picture cannot be decoded is not played at all.
        if (!DecodeNext()) return Fail(why, "no picture of it can be decoded");

        if (soundRate > 0)
            m_sound = ReadSound(m_bytes, soundRate, size_t(soundRate) * (MOVIE_MAX_MS / 1000));
        return true;
    }

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    double FrameRate() const override { return m_fps; }

    uint32_t DurationMs() const override
    {
        const AVStream* stream = m_demux.format->streams[m_stream];
        if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) {
            const int64_t ms = av_rescale_q(stream->duration, m_timeBase, AVRational{1, 1000});
            return uint32_t(std::clamp<int64_t>(ms, 0, MOVIE_MAX_MS));
        }
        return NextFrameMs();
    }

    bool Seek(uint32_t ms) override
    {
        bool changed = false;
        while (m_hasPending && m_pendingMs <= int64_t(ms)) {
            if (m_hasCurrent && !m_currentShown) ++m_dropped;
            std::swap(m_current, m_pending);
            m_currentMs = m_pendingMs;
            m_hasCurrent = true;
            m_currentShown = false;
            changed = true;
            m_hasPending = false;
            DecodeNext();
        }
        return changed;
    }

    uint32_t NextFrameMs() const override
    {
        return uint32_t(std::clamp<int64_t>(m_hasPending ? m_pendingMs : m_endMs, 0, MOVIE_MAX_MS));
    }

    bool DrawFrame(Surface& target, int x, int y) override
    {
        if (!m_hasCurrent) return false;
        const AVFrame* f = m_current;
        m_sws = sws_getCachedContext(m_sws, f->width, f->height, AVPixelFormat(f->format),
                                     f->width, f->height, AV_PIX_FMT_RGB565, SWS_POINT, nullptr,
                                     nullptr, nullptr);
        if (!m_sws) return false;
        const bool inside = x >= 0 && y >= 0 && x + f->width <= target.width &&
                            y + f->height <= target.height;
        if (inside) {
            uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(target.row(y) + x), nullptr, nullptr,
                               nullptr};
            int stride[4] = {target.pitch, 0, 0, 0};
            sws_scale(m_sws, f->data, f->linesize, 0, f->height, dst, stride);
        } else {
            m_rgb.resize(size_t(f->width) * size_t(f->height));
            uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(m_rgb.data()), nullptr, nullptr, nullptr};
            int stride[4] = {f->width * 2, 0, 0, 0};
            sws_scale(m_sws, f->data, f->linesize, 0, f->height, dst, stride);
            const int x0 = std::max(0, x), x1 = std::min(target.width, x + f->width);
            for (int row = std::max(0, y); row < std::min(target.height, y + f->height); ++row)
                if (x1 > x0)
                    std::memcpy(target.row(row) + x0,
                                m_rgb.data() + size_t(row - y) * size_t(f->width) + size_t(x0 - x),
                                size_t(x1 - x0) * 2);
        }
        if (!m_currentShown) ++m_shown;
        m_currentShown = true;
        return true;
    }

    bool PicturesDone() const override { return !m_hasPending; }
    const std::vector<int16_t>& Sound() const override { return m_sound; }
    uint32_t DroppedFrames() const override { return m_dropped; }
    uint32_t ShownFrames() const override { return m_shown; }

  private:
    static bool Fail(std::string& why, const char* text)
    {
        why = text;
        return false;
    }

    // Decodes the next picture into m_pending with its moment; false (and the track
    // over) when there is none or the rest of the file cannot be decoded.
    bool DecodeNext()
    {
        if (m_trackOver) return false;
        for (int packets = 0; packets < MAX_PACKETS_PER_PICTURE; ++packets) {
            const int got = avcodec_receive_frame(m_video, m_pending);
            if (got == 0) {
                // A picture of another size than the track's would not fit its box.
                if (m_pending->width != m_width || m_pending->height != m_height) break;
                TakePendingTime();
                m_hasPending = true;
                return true;
            }
            if (got != AVERROR(EAGAIN)) break; // the decoder is drained, or failed
            if (m_flushed) break;
            const int r = av_read_frame(m_demux.format, m_packet);
            if (r < 0) {
                avcodec_send_packet(m_video, nullptr);
                m_flushed = true;
                continue;
            }
            if (m_packet->stream_index == m_stream) {
                if (avcodec_send_packet(m_video, m_packet) < 0) {
                    if (++m_badPackets > MAX_BAD_PACKETS) {
                        av_packet_unref(m_packet);
                        break;
                    }
                } else {
                    m_badPackets = 0;
                }
            }
            av_packet_unref(m_packet);
        }
        m_trackOver = true;
        m_hasPending = false;
        return false;
    }

    // The pending picture's moment: its own time stamp when it has a sane one, else
    // one frame after the one before. Always forward, never far, never past the cap.
    void TakePendingTime()
    {
        const int64_t pts = m_pending->best_effort_timestamp;
        int64_t ms = m_lastMs < 0 ? 0 : m_lastMs + m_frameMs;
        if (pts != AV_NOPTS_VALUE) {
            const int64_t stamped = av_rescale_q(pts - m_startPts, m_timeBase, AVRational{1, 1000});
            if (stamped > m_lastMs && stamped <= std::max<int64_t>(m_lastMs, 0) + MAX_FRAME_GAP_MS)
                ms = stamped;
        }
        if (m_lastMs < 0 && ms > MAX_FRAME_GAP_MS) ms = 0;
        if (ms >= int64_t(MOVIE_MAX_MS)) {
            m_trackOver = true;
            ms = MOVIE_MAX_MS;
        }
        m_pendingMs = ms;
        m_lastMs = ms;
        m_endMs = ms + m_frameMs;
    }

    std::vector<uint8_t> m_bytes;
    Demuxer m_demux;
    int m_stream = -1;
    AVCodecContext* m_video = nullptr;
    AVRational m_timeBase{1, 1};
    int64_t m_startPts = 0;
    int m_width = 0, m_height = 0;
    double m_fps = 24.0;
    int64_t m_frameMs = 42;
    AVPacket* m_packet = nullptr;
    AVFrame* m_current = nullptr; // the picture on screen
    AVFrame* m_pending = nullptr; // the next picture, decoded, not yet due
    bool m_hasCurrent = false, m_currentShown = false, m_hasPending = false;
    int64_t m_currentMs = 0, m_pendingMs = 0, m_lastMs = -1, m_endMs = 0;
    bool m_flushed = false, m_trackOver = false;
    int m_badPackets = 0;
    SwsContext* m_sws = nullptr;
    std::vector<uint16_t> m_rgb;
    std::vector<int16_t> m_sound;
    uint32_t m_dropped = 0, m_shown = 0;
};

class FfmpegMovieSystem : public MovieSystem {
  public:
    FfmpegMovieSystem() { av_log_set_level(AV_LOG_QUIET); }

    std::unique_ptr<MovieFile> Open(std::span<const uint8_t> bytes, int maxWidth, int maxHeight,
                                    int soundRate, std::string& why) override
    {
        if (bytes.empty()) {
            why = "the file is empty";
            return nullptr;
        }
        auto movie = std::make_unique<FfmpegMovie>();
        if (!movie->Open(bytes, maxWidth, maxHeight, soundRate, why)) return nullptr;
        return movie;
    }
};

} // namespace

std::unique_ptr<MovieSystem> CreateFfmpegMovieSystem()
{
    return std::make_unique<FfmpegMovieSystem>();
}
