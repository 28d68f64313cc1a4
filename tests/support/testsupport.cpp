#include "testsupport.h"

namespace TestSupport
{

QString realData(const QString &relative)
{
    return QStringLiteral(NUVO_TEST_REALDATA_DIR "/") + relative;
}

} // namespace TestSupport
