/*
 * Locates the real-data folder, reads files and decides what its absence means: hasRealData()
 * tests the folder once, and realRows() turns the result into a go-ahead, a message or a failure.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport
{

QString realDataDir()
{
    return QDir::cleanPath(QStringLiteral(NUVO_TEST_REALDATA_DIR));
}

QString realData(const QString &relative)
{
    return realDataDir() + QLatin1Char('/') + relative;
}

bool hasRealData()
{
    static const bool present = QFileInfo(realDataDir()).isDir();
    return present;
}

bool realDataRequired()
{
    // Any non-empty value counts, even 0.
    return !qEnvironmentVariableIsEmpty("NUVO_REQUIRE_REALDATA");
}

const char *realDataMissing()
{
    static const QByteArray text
        = "real-data fixtures not found beside the checkout (" + realDataDir().toLocal8Bit() + ")";
    return text.constData();
}

bool realRows()
{
    if (hasRealData())
        return true;
    // Calls qFail() directly because the QFAIL macro returns without a value, which a bool
    // function cannot do.
    if (realDataRequired())
        QTest::qFail(realDataMissing(), __FILE__, __LINE__);
    else
        qInfo("%s: rows read from real data left out: %s", QTest::currentTestFunction(), realDataMissing());
    return false;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace TestSupport
