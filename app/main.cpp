#include <cstdio>

int main()
{
    std::puts("Virelto: the main window is not built yet.");
    return 0;
}
