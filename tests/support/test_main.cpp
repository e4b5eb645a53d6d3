// A gtest main that creates the Qt application object first, so tests may use threads,
// event loops and Qt's text codecs like the programs do.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
