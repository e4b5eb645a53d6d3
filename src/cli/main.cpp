// pagewarden-cli: the headless front end. Everything happens in run().
#include "cli.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return pw::cli::run(app.arguments().mid(1), out, err);
}
