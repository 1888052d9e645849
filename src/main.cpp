// Wires the real platform to the shell. (Terminal front end still to come.)
#include <cstdio>

int main() {
    std::fputs("ohmwise: terminal front end not built yet\n", stderr);
    return 1;
}
