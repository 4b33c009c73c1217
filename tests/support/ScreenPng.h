// Pictures of screens that tests keep as artefacts, so a screen can be looked at
// after a run. Only the tests write PNG files; the game itself writes its screenshots
// through the capture code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The folder for one test's pictures under the build folder's artefacts folder,
// made if missing; ends in '/'.
std::string ArtefactFolder(const std::string& testName);

// Writes the picture now on the screen (the back buffer, read through the capture
// code's pixel conversion) as an 8-bit RGB PNG. Returns false, with a message on
// standard error, when the file cannot be written.
bool WriteScreenPng(const std::string& path);
// The same for any surface of the frame code, such as the primary just presented (a flip
// leaves the frame before it in the back buffer).
struct Surface;
bool WriteSurfacePng(const Surface* surface, const std::string& path);

// The back buffer's pixels of a rectangle (right and bottom exclusive), row by row, for
// a test that compares what a screen shows before and after a step.
std::vector<uint16_t> BackBufferPixels(int left, int top, int right, int bottom);
