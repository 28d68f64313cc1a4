/*
 * Cuts a tail out of a text by moving a pointer, without copying characters.
 */
#include "sharedtext.h"

namespace SharedText
{

QString tail(const QString &whole, qsizetype from)
{
    if (from <= 0 || from > whole.size())
        return from <= 0 ? whole : QString();
    QString::DataPointer shared = whole.data_ptr();
    // Start and size change by the same amount, so the end and its zero stay put.
    shared.ptr += from;
    shared.size -= from;
    return QString(std::move(shared));
}

QString within(const QString &whole, QString part)
{
    if (part.isEmpty() || part.size() > whole.size() || !whole.endsWith(part))
        return part;
    return tail(whole, whole.size() - part.size());
}

} // namespace SharedText
