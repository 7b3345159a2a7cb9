// Zyvane, the slicer.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Zyvane %s\n", ZV_VERSION);
    return 0;
}
