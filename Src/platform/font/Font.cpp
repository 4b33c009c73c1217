// The font layer (SDL2_ttf, shared by both platform sets) is built with the display.
namespace varnholt_font {
int gFontLinked = 1;
}
