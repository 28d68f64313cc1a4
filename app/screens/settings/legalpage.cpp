/*
 * Hands the legal texts to QML; the flag picks no text itself, since Tr does that, and its change
 * only makes QML read both properties again.
 */
#include "legalpage.h"

#include "legaltexts.h"

#include <QVariantMap>

void LegalPage::setEnglish(bool english)
{
    if (m_english == english)
        return;
    m_english = english;
    Q_EMIT changed();
}

QString LegalPage::title() const
{
    return LegalTexts::pageTitle();
}

QVariantList LegalPage::blocks() const
{
    QVariantList list;
    for (const auto &block : LegalTexts::blocks())
        list.append(QVariantMap { { QStringLiteral("title"), block.title }, { QStringLiteral("body"), block.body } });
    return list;
}
