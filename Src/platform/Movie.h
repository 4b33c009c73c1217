// What the movie player needs of a movie library: open a movie file held in memory,
// tell its picture size and length, bring its picture to any moment of its running
// time (frames that are passed over are dropped, never shown late), draw the current
// picture into a 5-6-5 surface, and hand over its sound as one track of samples at
// the sound layer's rate. Every call does a bounded amount of work (a few pictures or
// about 20 ms), so the player reads its input between calls whatever the file holds.
//
// A movie file is outside input: a damaged, truncated or foreign file, or one whose
// picture is larger than the caller allows, is refused by Open with the reason; a
// file that goes bad half way through simply ends there.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"

// Limits a movie must respect before anything is decoded.
constexpr int MOVIE_MAX_WIDTH = 800;
constexpr int MOVIE_MAX_HEIGHT = 600;
constexpr uint32_t MOVIE_MAX_MS = 30u * 60u * 1000u; // half an hour

struct MovieFile {
    virtual ~MovieFile() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Running time: the end of the last picture, or of the sound if that is longer
    // (the film plays on with its last picture until the sound ends).
    virtual uint32_t DurationMs() const = 0;
    // Frames per second of the picture track (for the player's pacing only).
    virtual double FrameRate() const = 0;
    // Decodes forward to the picture due at ms from the start, or as far as a few
    // pictures or about 20 ms of work take it when decoding falls behind (the next
    // call goes on from there). True when the current picture changed (DrawFrame has
    // something new to show).
    virtual bool Seek(uint32_t ms) = 0;
    // The moment the next picture is due, in ms from the start; DurationMs once the
    // pictures are used up (the sound's end, when it runs longer).
    virtual uint32_t NextFrameMs() const = 0;
    // Converts the current picture into target at (x, y), clipped to the target. False
    // when there is no picture yet.
    virtual bool DrawFrame(Surface& target, int x, int y) = 0;
    // True once every picture has been decoded (or the rest of the file is unreadable).
    virtual bool PicturesDone() const = 0;
    // Reads on in the sound track for about 20 ms; true once all of it is read (at
    // once for a movie without sound). The player calls it until true before the
    // pictures start, reading its input between calls.
    virtual bool LoadSound() = 0;
    // The sound track once LoadSound has read it: 16-bit mono samples at the rate Open
    // was given; empty before, and when the movie has none.
    virtual const std::vector<int16_t>& Sound() const = 0;
    // Hands the sound track over without a copy; Sound() is empty afterwards (the
    // running time still counts it).
    virtual std::vector<int16_t> TakeSound() = 0;
    // Pictures decoded but passed over to keep time, and pictures converted.
    virtual uint32_t DroppedFrames() const = 0;
    virtual uint32_t ShownFrames() const = 0;
};

struct MovieSystem {
    virtual ~MovieSystem() = default;
    // Opens the movie in bytes, which it keeps (a caller moves its file in rather than
    // have a second copy made). Null when it cannot be played, with the reason in
    // why: not a movie, no picture track, a codec no film may use, a picture wider or
    // higher than maxWidth × maxHeight, damaged headers.
    virtual std::unique_ptr<MovieFile> Open(std::vector<uint8_t> bytes, int maxWidth, int maxHeight,
                                            int soundRate, std::string& why) = 0;
};

// pictureDecoded, when given, is called after every picture decoded: a test makes
// decoding cost time on its manual clock with it.
std::unique_ptr<MovieSystem>
CreateFfmpegMovieSystem(std::function<void()> pictureDecoded = {}); // Src/platform/ffmpeg/
std::unique_ptr<MovieSystem> CreateNullMovieSystem();               // Src/platform/null/
