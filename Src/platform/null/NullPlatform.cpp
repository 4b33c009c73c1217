// The null platform set: screen, sound and network in memory, for tests and headless
// runs. Each layer adds its null backend beside this file.
namespace varnholt_null {
int gNullPlatformLinked = 1;
}
