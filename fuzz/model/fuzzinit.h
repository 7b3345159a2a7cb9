#pragma once
// One application object per fuzz process: the error road writes "Zyvane.err" beside the program,
// whose folder the application object knows.

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int n = *argc;
    static QCoreApplication app(n, *argv);
    return 0;
}
