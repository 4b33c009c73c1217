// The movie layer on FFmpeg: libavformat reads the file from memory (only as a
// QuickTime movie: anything else is refused), libavcodec decodes it, libswscale turns
// each shown picture into 5-6-5 and libswresample turns the sound track into 16-bit
// mono at the sound layer's rate, a slice at a time, before the film starts.
//
// Every movie file is outside input. Only the codecs listed below can be reached by a
// film; the demuxer and the decoders are given fixed limits (probe size, one thread, a
// picture size checked before and after opening), picture times are forced forward
// and capped, every loop over packets has a bound, and every call does a bounded
// amount of work, so no file can make playback hang or run away with memory.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Movie.h"

namespace {

// The picture codecs a film may use: ours are MPEG-4; a campaign author's QuickTime
// film may come as H.264, Motion JPEG, or the older Cinepak and Sorenson Video.
constexpr AVCodecID PICTURE_CODECS[] = {AV_CODEC_ID_MPEG4,   AV_CODEC_ID_H264, AV_CODEC_ID_MJPEG,
                                        AV_CODEC_ID_CINEPAK, AV_CODEC_ID_SVQ1, AV_CODEC_ID_SVQ3};
// The sound codecs: ours is plain PCM; QuickTime films also carry big-endian and 8-bit
// PCM, IMA ADPCM, MP3 and AAC.
constexpr AVCodecID SOUND_CODECS[] = {
    AV_CODEC_ID_PCM_S16LE,    AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_U8, AV_CODEC_ID_PCM_S8,
    AV_CODEC_ID_ADPCM_IMA_QT, AV_CODEC_ID_MP3,       AV_CODEC_ID_AAC};

template <size_t N> bool Listed(const AVCodecID (&list)[N], AVCodecID id)
{
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// The decoders of both lists by name, for the demuxer's own stream analysis: it may
// open no other.
std::string DecoderWhitelist()
{
    std::string names;
    auto add = [&](AVCodecID id) {
        if (const AVCodec* c = avcodec_find_decoder(id)) {
            if (!names.empty()) names += ',';
            names += c->name;
        }
    };
    for (AVCodecID id : PICTURE_CODECS)
        add(id);
    for (AVCodecID id : SOUND_CODECS)
        add(id);
    return names;
}

// Pictures further apart than this are taken as a damaged time stamp.
constexpr int64_t MAX_FRAME_GAP_MS = 5000;
// Packets read in search of one picture before the rest of the file counts as unreadable.
constexpr int MAX_PACKETS_PER_PICTURE = 4096;
// Packets the decoder may refuse in a row before the track is given up.
constexpr int MAX_BAD_PACKETS = 64;
constexpr int IO_BUFFER_BYTES = 32 * 1024;
// The work of one Seek or one LoadSound: a few pictures, a few hundred sound packets,
// or about this long, whichever comes first, so the player reads its input between
// them however costly the film is to decode.
constexpr int MAX_PICTURES_PER_SEEK = 8;
constexpr int MAX_SOUND_PACKETS_PER_STEP = 256;
constexpr uint32_t STEP_BUDGET_MS = 20;
// The furthest ahead a late film skips to a key picture at once (a second's packets
// are read past without decoding).
constexpr int64_t MAX_SKIP_MS = 1000;
// The sound layouts libswresample is asked to mix down.
constexpr int MAX_SOUND_CHANNELS = 16;
constexpr int MAX_SOUND_RATE = 384000;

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
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = s->pos + offset;
            break;
        case SEEK_END:
            to = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (to < 0 || to > size) return AVERROR(EINVAL);
        s->pos = to;
        return to;
    }
};

// One demuxer over the bytes; the picture and the sound each get their own, so the
// sound track can be read ahead while the pictures stream. Each is told to skip the
// packets of every stream but its own.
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

    // analyse: let the demuxer look into the first packets for what its headers leave
    // out (the first demuxer of a film); the second reuses what the first found.
    bool Open(std::span<const uint8_t> bytes, bool analyse, std::string& why)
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
        format->codec_whitelist = av_strdup(DecoderWhitelist().c_str());
        if (!format->codec_whitelist) return Fail(why, "out of memory");
        // Only the QuickTime container: a picture, a sound or any other file that a
        // looser probe would take for a movie is refused.
        const AVInputFormat* mov = av_find_input_format("mov");
        if (!mov) return Fail(why, "this build cannot read QuickTime movies");
        if (avformat_open_input(&format, nullptr, mov, nullptr) < 0) {
            format = nullptr; // freed by the failed open
            return Fail(why, "not a QuickTime movie, or its headers are damaged");
        }
        if (analyse && avformat_find_stream_info(format, nullptr) < 0)
            return Fail(why, "its streams cannot be read");
        return true;
    }

    // Every stream but keep is skipped unread.
    void KeepOnly(int keep)
    {
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard = int(i) == keep ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }

    static bool Fail(std::string& why, const char* text)
    {
        why = text;
        return false;
    }
};

AVCodecContext* OpenDecoder(const AVCodecParameters* par)
{
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    // One thread: the same work on every machine, and nothing left running on a refusal.
    ctx->thread_count = 1;
    if (avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// True when a decoded sound frame is one libswresample can read: a known sample
// format, a channel count and rate in range, and every plane it names present and as
// long as its samples.
bool ReadableSoundFrame(const AVFrame* f)
{
    const int channels = f->ch_layout.nb_channels;
    const AVSampleFormat format = AVSampleFormat(f->format);
    const int bytes = av_get_bytes_per_sample(format);
    if (f->nb_samples <= 0 || channels <= 0 || channels > MAX_SOUND_CHANNELS || bytes <= 0 ||
        f->sample_rate <= 0 || f->sample_rate > MAX_SOUND_RATE || !f->extended_data)
        return false;
    const bool planar = av_sample_fmt_is_planar(format);
    const int64_t need = int64_t(f->nb_samples) * bytes * (planar ? 1 : channels);
    if (f->linesize[0] < need) return false;
    for (int p = 0; p < (planar ? channels : 1); ++p)
        if (!f->extended_data[p]) return false;
    return true;
}

// Reads the sound track as 16-bit mono at rate, a slice at a time; what cannot be
// decoded or converted is left out. Every decoded frame is checked against the
// resampler's set-up, which is made again when the frame's layout, format or rate
// differs from the one before (a stream may switch from stereo to mono half way).
class SoundReader {
  public:
    ~SoundReader()
    {
        av_channel_layout_uninit(&m_inLayout);
        swr_free(&m_swr);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_ctx);
    }

    // Opens the stream index of bytes with the parameters found by the picture's
    // demuxer; false when it cannot be read at all.
    bool Open(std::span<const uint8_t> bytes, int index, const AVStream* analysed, int rate,
              size_t maxSamples)
    {
        std::string why;
        m_rate = rate;
        m_maxSamples = maxSamples;
        m_index = index;
        if (rate <= 0 || !m_demux.Open(bytes, false, why)) return false;
        if (index < 0 || unsigned(index) >= m_demux.format->nb_streams) return false;
        m_demux.KeepOnly(index);
        m_ctx = OpenDecoder(analysed->codecpar);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        if (!m_ctx || !m_packet || !m_frame) return false;
        // Room for the track as long as the file says it is, within the cap, and a
        // tenth of a second for what the resampler gives at the end: the samples are
        // laid out once rather than grown by doubling and copying.
        if (analysed->duration > 0 && analysed->time_base.num > 0 && analysed->time_base.den > 0) {
            const int64_t expect =
                av_rescale_q(analysed->duration, analysed->time_base, AVRational{1, rate});
            m_samples.reserve(size_t(std::clamp<int64_t>(expect, 0, int64_t(maxSamples))) +
                              size_t(rate / 10));
        }
        return true;
    }

    // Reads on for a while; true once the track is read to its end (or its cap).
    bool Step()
    {
        if (m_done) return true;
        if (!m_ctx) return Finish();
        const uint32_t start = timeGetTime();
        for (int n = 0; n < MAX_SOUND_PACKETS_PER_STEP; ++n) {
            if (m_samples.size() >= m_maxSamples) return Finish();
            const int r = av_read_frame(m_demux.format, m_packet);
            if (r < 0) {
                avcodec_send_packet(m_ctx, nullptr);
                Drain();
                return Finish();
            }
            if (m_packet->stream_index == m_index) {
                if (avcodec_send_packet(m_ctx, m_packet) < 0) {
                    if (++m_bad > MAX_BAD_PACKETS) {
                        av_packet_unref(m_packet);
                        return Finish();
                    }
                } else {
                    m_bad = 0;
                }
            }
            av_packet_unref(m_packet);
            Drain();
            if (ClockElapsed(start, timeGetTime()) >= STEP_BUDGET_MS) break;
        }
        return false;
    }

    std::vector<int16_t>& Samples() { return m_samples; }

  private:
    void Drain()
    {
        while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
            Convert(m_frame);
            av_frame_unref(m_frame);
        }
    }

    void Convert(const AVFrame* f)
    {
        if (m_samples.size() >= m_maxSamples || !ReadableSoundFrame(f)) return;
        if (!SameInput(f) && !SetUp(f)) return;
        const int room = swr_get_out_samples(m_swr, f->nb_samples);
        if (room <= 0) return;
        Put(const_cast<const uint8_t**>(f->extended_data), f->nb_samples, room);
    }

    // Converts count input samples (none: what the resampler still holds) into at most
    // room samples at the end of the track.
    void Put(const uint8_t** in, int count, int room)
    {
        const size_t at = m_samples.size();
        m_samples.resize(at + size_t(room));
        uint8_t* dst = reinterpret_cast<uint8_t*>(m_samples.data() + at);
        const int n = swr_convert(m_swr, &dst, room, in, count);
        m_samples.resize(at + size_t(std::max(n, 0)));
    }

    bool SameInput(const AVFrame* f) const
    {
        return m_swr && f->format == m_inFormat && f->sample_rate == m_inRate &&
               av_channel_layout_compare(&f->ch_layout, &m_inLayout) == 0;
    }

    // A resampler for the frame's input; the one before gives up what it still holds.
    bool SetUp(const AVFrame* f)
    {
        Flush();
        swr_free(&m_swr);
        av_channel_layout_uninit(&m_inLayout);
        m_inFormat = -1;
        AVChannelLayout in{};
        // A layout of only a channel count is taken as that count's usual layout.
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, f->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
            return false;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        const bool ok =
            swr_alloc_set_opts2(&m_swr, &mono, AV_SAMPLE_FMT_S16, m_rate, &in,
                                AVSampleFormat(f->format), f->sample_rate, 0, nullptr) >= 0 &&
            swr_init(m_swr) >= 0;
        av_channel_layout_uninit(&in);
        if (!ok) {
            swr_free(&m_swr);
            return false;
        }
        if (av_channel_layout_copy(&m_inLayout, &f->ch_layout) < 0) {
            swr_free(&m_swr);
            return false;
        }
        m_inFormat = f->format;
        m_inRate = f->sample_rate;
        return true;
    }

    void Flush()
    {
        if (!m_swr || m_samples.size() >= m_maxSamples) return;
        const int room = swr_get_out_samples(m_swr, 0);
        if (room > 0) Put(nullptr, 0, room);
    }

    bool Finish()
    {
        Flush();
        if (m_samples.size() > m_maxSamples) m_samples.resize(m_maxSamples);
        m_done = true;
        // Nothing more is read: the decoder and the demuxer's buffers go now.
        swr_free(&m_swr);
        avcodec_free_context(&m_ctx);
        return true;
    }

    Demuxer m_demux;
    int m_index = -1, m_rate = 0, m_bad = 0;
    size_t m_maxSamples = 0;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwrContext* m_swr = nullptr;
    AVChannelLayout m_inLayout{};
    int m_inFormat = -1, m_inRate = 0;
    std::vector<int16_t> m_samples;
    bool m_done = false;
};

class FfmpegMovie : public MovieFile {
  public:
    explicit FfmpegMovie(std::function<void()> pictureDecoded)
        : m_pictureDecoded(std::move(pictureDecoded))
    {
    }
    ~FfmpegMovie() override
    {
        sws_freeContext(m_sws);
        av_frame_free(&m_current);
        av_frame_free(&m_pending);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_video);
    }

    bool Open(std::vector<uint8_t> bytes, int maxWidth, int maxHeight, int soundRate,
              std::string& why)
    {
        m_bytes = std::move(bytes);
        if (!m_demux.Open(m_bytes, true, why)) return false;
        m_stream = av_find_best_stream(m_demux.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (m_stream < 0) return Fail(why, "it holds no picture track");
        const AVStream* stream = m_demux.format->streams[m_stream];
        const AVCodecParameters* par = stream->codecpar;
        if (!Listed(PICTURE_CODECS, par->codec_id))
            return Refuse(why, "its pictures are", par->codec_id);
        const int sound =
            av_find_best_stream(m_demux.format, AVMEDIA_TYPE_AUDIO, -1, m_stream, nullptr, 0);
        if (sound >= 0) {
            const AVCodecID id = m_demux.format->streams[sound]->codecpar->codec_id;
            if (!Listed(SOUND_CODECS, id)) return Refuse(why, "its sound is", id);
        }
        m_demux.KeepOnly(m_stream);
        if (par->width <= 0 || par->height <= 0) return Fail(why, "its picture has no size");
        if (par->width > maxWidth || par->height > maxHeight)
            return Fail(why, "its picture is larger than the screen");
        m_video = OpenDecoder(par);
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

        // The sound is read by LoadSound, a slice at a time; a track that cannot be
        // read leaves the film silent.
        if (soundRate > 0 && sound >= 0) {
            m_soundRate = soundRate;
            m_sound = std::make_unique<SoundReader>();
            if (!m_sound->Open(m_bytes, sound, m_demux.format->streams[sound], soundRate,
                               size_t(soundRate) * (MOVIE_MAX_MS / 1000)))
                m_sound.reset();
        }
        return true;
    }

    bool LoadSound() override
    {
        if (!m_sound) return true;
        if (!m_sound->Step()) return false;
        m_samples = std::move(m_sound->Samples());
        m_sound.reset();
        // The film lasts until the last sample has been heard.
        m_soundMs = (int64_t(m_samples.size()) * 1000 + m_soundRate - 1) / m_soundRate;
        return true;
    }

    const std::vector<int16_t>& Sound() const override { return m_samples; }
    std::vector<int16_t> TakeSound() override { return std::exchange(m_samples, {}); }

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    double FrameRate() const override { return m_fps; }

    uint32_t DurationMs() const override
    {
        int64_t ms = m_endMs;
        const AVStream* stream = m_demux.format->streams[m_stream];
        if (!m_trackOver && stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
            ms = std::max(ms, av_rescale_q(stream->duration, m_timeBase, AVRational{1, 1000}));
        return uint32_t(std::clamp<int64_t>(std::max(ms, m_soundMs), 0, MOVIE_MAX_MS));
    }

    bool Seek(uint32_t ms) override
    {
        bool changed = false;
        const uint32_t start = timeGetTime();
        for (int decoded = 0; m_hasPending && m_pendingMs <= int64_t(ms);) {
            if (m_hasCurrent && !m_currentShown) ++m_dropped;
            std::swap(m_current, m_pending);
            m_currentMs = m_pendingMs;
            m_hasCurrent = true;
            m_currentShown = false;
            changed = true;
            m_hasPending = false;
            DecodeNext();
            // Decoding slower than the pictures fall due: the latest one is shown and
            // the rest waits for the next pass.
            if (++decoded >= MAX_PICTURES_PER_SEEK ||
                ClockElapsed(start, timeGetTime()) >= STEP_BUDGET_MS)
                break;
        }
        if (m_hasPending && m_pendingMs <= int64_t(ms)) SkipToKeyPicture(ms);
        return changed;
    }

    uint32_t NextFrameMs() const override
    {
        const int64_t next = m_hasPending ? m_pendingMs : std::max(m_endMs, m_soundMs);
        return uint32_t(std::clamp<int64_t>(next, 0, MOVIE_MAX_MS));
    }

    bool DrawFrame(Surface& target, int x, int y) override
    {
        if (!m_hasCurrent) return false;
        const AVFrame* f = m_current;
        m_sws = sws_getCachedContext(m_sws, f->width, f->height, AVPixelFormat(f->format), f->width,
                                     f->height, AV_PIX_FMT_RGB565, SWS_POINT, nullptr, nullptr,
                                     nullptr);
        if (!m_sws) return false;
        const bool inside =
            x >= 0 && y >= 0 && x + f->width <= target.width && y + f->height <= target.height;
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
    uint32_t DroppedFrames() const override { return m_dropped; }
    uint32_t ShownFrames() const override { return m_shown; }

  private:
    static bool Fail(std::string& why, const char* text)
    {
        why = text;
        return false;
    }

    static bool Refuse(std::string& why, const char* what, AVCodecID id)
    {
        why = std::string(what) + " in " + avcodec_get_name(id) + ", which no film may use";
        return false;
    }

    // Still behind after a pass: when the index holds a key picture due by ms (and
    // not far ahead), the pictures before it are passed over without being decoded,
    // so a film too costly for the machine keeps its time in jumps.
    void SkipToKeyPicture(uint32_t ms)
    {
        AVStream* stream = m_demux.format->streams[m_stream];
        const int64_t to = std::min<int64_t>(ms, m_lastMs + MAX_SKIP_MS);
        const int64_t ts = m_startPts + av_rescale_q(to, AVRational{1, 1000}, m_timeBase);
        const int i = av_index_search_timestamp(stream, ts, AVSEEK_FLAG_BACKWARD);
        const AVIndexEntry* key = i >= 0 ? avformat_index_get_entry(stream, i) : nullptr;
        if (!key || !(key->flags & AVINDEX_KEYFRAME)) return;
        if (av_rescale_q(key->timestamp - m_startPts, m_timeBase, AVRational{1, 1000}) <= m_lastMs)
            return;
        m_skipBeforeDts = key->timestamp;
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
                if (m_pictureDecoded) m_pictureDecoded();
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
            if (m_packet->stream_index == m_stream && m_skipBeforeDts != AV_NOPTS_VALUE) {
                if (m_packet->dts != AV_NOPTS_VALUE && m_packet->dts < m_skipBeforeDts) {
                    ++m_dropped;
                    av_packet_unref(m_packet);
                    continue;
                }
                // The key picture: the decoder starts afresh from it.
                m_skipBeforeDts = AV_NOPTS_VALUE;
                avcodec_flush_buffers(m_video);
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
    int64_t m_skipBeforeDts = AV_NOPTS_VALUE; // picture packets before this are passed over
    SwsContext* m_sws = nullptr;
    std::vector<uint16_t> m_rgb;
    std::unique_ptr<SoundReader> m_sound; // while the sound is being read
    std::vector<int16_t> m_samples;       // the sound, once read
    int m_soundRate = 0;
    int64_t m_soundMs = 0;
    uint32_t m_dropped = 0, m_shown = 0;
    std::function<void()> m_pictureDecoded;
};

class FfmpegMovieSystem : public MovieSystem {
  public:
    explicit FfmpegMovieSystem(std::function<void()> pictureDecoded)
        : m_pictureDecoded(std::move(pictureDecoded))
    {
        av_log_set_level(AV_LOG_QUIET);
    }

    std::unique_ptr<MovieFile> Open(std::vector<uint8_t> bytes, int maxWidth, int maxHeight,
                                    int soundRate, std::string& why) override
    {
        if (bytes.empty()) {
            why = "the file is empty";
            return nullptr;
        }
        auto movie = std::make_unique<FfmpegMovie>(m_pictureDecoded);
        if (!movie->Open(std::move(bytes), maxWidth, maxHeight, soundRate, why)) return nullptr;
        return movie;
    }

  private:
    std::function<void()> m_pictureDecoded;
};

} // namespace

std::unique_ptr<MovieSystem> CreateFfmpegMovieSystem(std::function<void()> pictureDecoded)
{
    return std::make_unique<FfmpegMovieSystem>(std::move(pictureDecoded));
}
