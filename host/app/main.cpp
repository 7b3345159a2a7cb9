// Pellund, the printer host.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Pellund %s\n", ZV_VERSION);
    return 0;
}
