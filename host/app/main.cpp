// Pellund, the printer host.
#include "host/app/QMyApp.h"

int main(int argc, char** argv) { return pellundMain(argc, argv); }
