#include "version.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s %s\n", qPrintable(pw::productName()), qPrintable(pw::productVersion()));
    return 0;
}
