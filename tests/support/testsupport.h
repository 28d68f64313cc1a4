#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

namespace TestSupport
{

// The real playlists, guides and provider replies kept beside the checkout in
// ../shared/realdata (another folder with NUVO_REALDATA_DIR at configure time). A clone without
// them still passes: what reads them skips itself with a message, unless NUVO_REQUIRE_REALDATA is
// set in the environment (CI), where their absence fails.
[[nodiscard]] QString realDataDir();
// The bytes of a file; empty when it cannot be read.
[[nodiscard]] QByteArray readFile(const QString &path);
// Absolute path of a file of the real-data folder.
[[nodiscard]] QString realData(const QString &relative);
[[nodiscard]] bool hasRealData();
[[nodiscard]] bool realDataRequired();
// Why a test or row did not run.
[[nodiscard]] const char *realDataMissing();
// For a data function mixing rows from real data with others: true when those rows can be added;
// otherwise says they are left out (or fails where the folder is required).
[[nodiscard]] bool realRows();

} // namespace TestSupport

// Ends the current test function as skipped when the real data is absent (failed where required).
#define NUVO_REQUIRE_REALDATA()                                                                                        \
    do {                                                                                                               \
        if (!TestSupport::hasRealData()) {                                                                             \
            if (TestSupport::realDataRequired())                                                                       \
                QFAIL(TestSupport::realDataMissing());                                                                 \
            QSKIP(TestSupport::realDataMissing());                                                                     \
        }                                                                                                              \
    } while (false)
