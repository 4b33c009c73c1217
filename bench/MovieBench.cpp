// The movie player's two speeds: one picture of the title sequence decoded and turned
// into the 5-6-5 back buffer (the budget is 3 ms), and start-up to the first picture
// of the title sequence on the null display with the FFmpeg layer (300 ms); and what
// opening a film as large as the player takes costs in memory (near the file's own
// size, with the sound it holds) and in the longest slice of work between two reads
// of the input (about 20 ms).
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Gui.h"
#include "engine/Movie.h"
#include "platform/Audio.h"
#include "platform/Kernel.h"
#include "platform/Movie.h"
#include "platform/Platform.h"
#include "shell/Kolvar97.h"
#include "IdleWindow.h"
#include "support/HeadlessPlayer.h"

namespace {

void BM_DecodeAndConvertOneIntroPicture(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(std::string(VARNHOLT_DATASET) + "/cine/intro.mov", bytes)) {
        state.SkipWithError("no intro.mov in the data set");
        return;
    }
    auto movies = CreateFfmpegMovieSystem();
    Surface screen;
    screen.Allocate(800, 600);
    std::string why;
    std::unique_ptr<MovieFile> movie;
    for (auto _ : state) {
        if (!movie || movie->PicturesDone()) {
            state.PauseTiming();
            movie = movies->Open(bytes, 800, 600, AUDIO_RATE, why);
            state.ResumeTiming();
            if (!movie) {
                state.SkipWithError(why.c_str());
                return;
            }
        }
        // Exactly the next picture falls due: one decode, one conversion.
        movie->Seek(movie->NextFrameMs());
        movie->DrawFrame(screen, 80, 60);
    }
}
BENCHMARK(BM_DecodeAndConvertOneIntroPicture)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstIntroPicture(benchmark::State& state)
{
    for (auto _ : state) {
        HeadlessPlayer player("MovieBench");
        player.WithMovies();
        int64_t first = 0;
        player.OnPresent([&] {
            if (!first && gGameMode == MODE_MOVIE && gMovie && gMovie->ShownFrames() == 1) {
                first = NowNs();
                player.platform().window.PushKey(KEY_F12);
            }
        });
        const int64_t start = NowNs();
        if (player.Run() != EXIT_QUIT || !first) {
            state.SkipWithError("the title sequence did not start");
            return;
        }
        state.SetIterationTime(double(first - start) / 1e9);
    }
}
BENCHMARK(BM_StartupToFirstIntroPicture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A film of half an hour at the file cap: one 16 × 16 MPEG-4 picture a second beside
// 36 kHz stereo PCM, 144 000 bytes a second, 259 MB in all.
bool WriteCapFilm(const std::string& path)
{
    constexpr int SECONDS = 1800, RATE = 36000, SIDE = 16;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mov", path.c_str()) < 0) return false;
    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* video = mpeg4 ? avcodec_alloc_context3(mpeg4) : nullptr;
    AVStream* vs = avformat_new_stream(out, nullptr);
    AVStream* as = avformat_new_stream(out, nullptr);
    bool ok = video && vs && as;
    if (ok) {
        video->width = video->height = SIDE;
        video->time_base = {1, 1};
        video->framerate = {1, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->gop_size = 60;
        if (out->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(video, mpeg4, nullptr) >= 0 &&
             avcodec_parameters_from_context(vs->codecpar, video) >= 0;
        vs->time_base = {1, 1};
        as->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        as->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
        as->codecpar->sample_rate = RATE;
        as->codecpar->format = AV_SAMPLE_FMT_S16;
        as->codecpar->bits_per_coded_sample = 16;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&as->codecpar->ch_layout, &stereo);
        as->time_base = {1, RATE};
    }
    ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(out, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (ok && frame && packet) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = frame->height = SIDE;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    std::vector<int16_t> second(size_t(RATE) * 2);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = int16_t((i * 37) % 2000);
    for (int t = 0; ok && t <= SECONDS; ++t) {
        if (t < SECONDS) {
            ok = av_frame_make_writable(frame) >= 0;
            for (int plane = 0; ok && plane < 3; ++plane)
                std::memset(frame->data[plane], (t * 7 + plane * 50) & 255,
                            size_t(frame->linesize[plane]) * (plane ? SIDE / 2 : SIDE));
            frame->pts = t;
        }
        ok = ok && avcodec_send_frame(video, t < SECONDS ? frame : nullptr) >= 0;
        while (ok && avcodec_receive_packet(video, packet) == 0) {
            packet->duration = 1;
            av_packet_rescale_ts(packet, video->time_base, vs->time_base);
            packet->stream_index = vs->index;
            ok = av_interleaved_write_frame(out, packet) >= 0;
        }
        if (ok && t < SECONDS) {
            ok = av_new_packet(packet, int(second.size() * 2)) >= 0;
            if (ok) {
                std::memcpy(packet->data, second.data(), second.size() * 2);
                packet->pts = packet->dts = int64_t(t) * RATE;
                packet->duration = RATE;
                packet->stream_index = as->index;
                ok = av_interleaved_write_frame(out, packet) >= 0;
            }
        }
    }
    ok = ok && av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

// The process's resident memory now and at its peak since the peak was last reset, in
// bytes (Linux).
int64_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field)) * 1024;
    return -1;
}

double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reading a film at the cap, opening it and reading its sound as the player does: the
// file is held once, the sound once, and no slice of the work runs long.
void BM_OpenAFilmAtTheCap(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "varnholt-cap.mov").string();
    if (!WriteCapFilm(path)) {
        state.SkipWithError("the film at the cap cannot be written");
        return;
    }
    const double fileBytes = double(std::filesystem::file_size(path));
    auto movies = CreateFfmpegMovieSystem();
    // The movie layer times its slices of work by the platform's clock.
    struct SteadyClock : Clock {
        uint32_t NowMs() override { return uint32_t(NowNs() / 1000000); }
        void SleepMs(uint32_t) override {}
    } clock;
    PlatformServices services;
    services.clock = &clock;
    SetPlatformServices(services);
    for (auto _ : state) {
        ResetPeakMemory();
        const int64_t before = StatusBytes("VmRSS:");
        // Read as the player reads it: into a buffer of the file's size.
        std::vector<uint8_t> bytes(static_cast<size_t>(fileBytes));
        std::string why;
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
            state.SkipWithError("the film cannot be read");
            break;
        }
        const int64_t read = StatusBytes("VmHWM:") - before;
        auto movie = movies->Open(std::move(bytes), 800, 600, AUDIO_RATE, why);
        if (!movie) {
            state.SkipWithError(why.c_str());
            break;
        }
        const int64_t opened = StatusBytes("VmHWM:") - before;
        // The longest slice in processor time: the work between two reads of the
        // input, whatever else the machine is doing.
        double longest = 0;
        for (bool done = false; !done;) {
            const double start = ThreadMs();
            done = movie->LoadSound();
            longest = std::max(longest, ThreadMs() - start);
        }
        // The sound layer holds the sound from here on.
        const std::vector<int16_t> sound = movie->TakeSound();
        const double peak = double(StatusBytes("VmHWM:") - before);
        state.counters["file_MB"] = fileBytes / 1e6;
        state.counters["sound_MB"] = double(sound.size() * 2) / 1e6;
        state.counters["read_MB"] = double(read) / 1e6;
        state.counters["opened_MB"] = double(opened) / 1e6;
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["peak_per_file"] = peak / fileBytes;
        state.counters["longest_slice_ms"] = longest;
    }
    SetPlatformServices({});
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAFilmAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
