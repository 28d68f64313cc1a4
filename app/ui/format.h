#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Short texts of times and lengths in the interface language (read at each call).
namespace Format
{
[[nodiscard]] QString hour(const QDateTime &date);
[[nodiscard]] QString day(const QDateTime &date);
[[nodiscard]] QString duration(double seconds);
[[nodiscard]] QString resume(double seconds);
[[nodiscard]] QString clock(double seconds);
// Whole seconds of a non-negative finite value; anything else counts as 0, and values from
// 2^63 on saturate at the largest 64-bit integer rather than overflow.
[[nodiscard]] qint64 wholeSeconds(double seconds);
} // namespace Format

class FormatQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Format)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] QString hour(const QDateTime &date) const { return Format::hour(date); }
    Q_INVOKABLE [[nodiscard]] QString day(const QDateTime &date) const { return Format::day(date); }
    Q_INVOKABLE [[nodiscard]] QString duration(double seconds) const { return Format::duration(seconds); }
    Q_INVOKABLE [[nodiscard]] QString resume(double seconds) const { return Format::resume(seconds); }
    Q_INVOKABLE [[nodiscard]] QString clock(double seconds) const { return Format::clock(seconds); }
};
