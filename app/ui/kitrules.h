#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small rules the kit's components draw by, kept out of QML so they can be table-tested.
namespace KitRules
{
// The filled fraction of a progress line: below 0 gives 0, from 1 on (or not a number) gives 1.
[[nodiscard]] double progressFraction(double value);
// "★ 7.5": one decimal with "." whatever the language.
[[nodiscard]] QString ratingText(double rating);
// "%03d" of a channel number from 1 on, else empty.
[[nodiscard]] QString numberTag(qint64 number);
// One or two upper-cased initials of a title for an image placeholder.
[[nodiscard]] QString initials(const QString &title);
// How far `now` is into a programme, 0…1; 0 when it has no positive length.
[[nodiscard]] double programmeProgress(const QDateTime &start, const QDateTime &stop, const QDateTime &now);
// Input method hints of a text field for a keyboard type ("default", "URL", "emailAddress",
// "numberPad", "decimalPad", "phonePad", "asciiCapable", "webSearch"); never capitalised or
// corrected, and hidden and sensitive when secure.
[[nodiscard]] int inputHints(const QString &keyboard, bool secure);
} // namespace KitRules

class KitQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Kit)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] double progressFraction(double value) const { return KitRules::progressFraction(value); }
    Q_INVOKABLE [[nodiscard]] QString ratingText(double rating) const { return KitRules::ratingText(rating); }
    Q_INVOKABLE [[nodiscard]] QString numberTag(double number) const;
    Q_INVOKABLE [[nodiscard]] QString initials(const QString &title) const { return KitRules::initials(title); }
    Q_INVOKABLE [[nodiscard]] double programmeProgress(const QDateTime &start, const QDateTime &stop) const
    {
        return KitRules::programmeProgress(start, stop, QDateTime::currentDateTimeUtc());
    }
    // The English text when the interface is English at this moment, else the French one.
    Q_INVOKABLE [[nodiscard]] QString tr(const QString &french, const QString &english) const;
    Q_INVOKABLE [[nodiscard]] int inputHints(const QString &keyboard, bool secure) const
    {
        return KitRules::inputHints(keyboard, secure);
    }
};
