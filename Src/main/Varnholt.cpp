// The game's entry point. The start-up, main loop and screens are not built yet:
// until they are, the program says so and ends.
#include <cstdio>

int main()
{
    std::printf("Varnholt: the data set is ready; the game's start-up and screens are not "
                "built yet.\n");
    return 0;
}
