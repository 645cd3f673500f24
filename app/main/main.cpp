// The phone program's entry.
#include <cstdio>

int main(int, char**) {
    std::printf("Zelvane 4.4.108\n");
    return 0;
}
