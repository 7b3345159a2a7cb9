// Zyvane, the slicer.
#include "slicer/app/Startup.h"

int main(int argc, char** argv) { return zyvaneMain(argc, argv); }
