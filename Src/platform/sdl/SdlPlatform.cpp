// The SDL platform set. Each layer adds its SDL backend beside this file.
namespace varnholt_sdl {
int gSdlPlatformLinked = 1;
}
