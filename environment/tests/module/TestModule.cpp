// The module the loader's test loads: one entry.
extern "C" __attribute__((visibility("default"))) int VrTestModuleAnswer(int question)
{
    return question + 42;
}
