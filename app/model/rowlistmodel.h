#pragma once

#include "common/disposal.h"
#include "common/parallel.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <vector>

// A list model whose rows are replaced by row changes, never by a reset: the rows both lists
// share at their start and end stay (their roles are updated when their value changed), and only
// the part in between is removed and inserted, so a view keeps its place and its delegates.
// Rows that go are freed on the thread pool: a list of a hundred thousand takes long to free.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int count() const { return rowCount(); }

    // How one list of rows becomes the next: the rows both keep at their start (`head`) and end
    // (`tail`), and which of those changed value. Worked out on a worker for a long list, it spares
    // the GUI thread the comparing; it applies only to the very lists it was worked out from.
    template <typename Row> struct Change {
        QList<Row> from; // shared with the rows it was worked out from, so they cannot change unseen
        QList<Row> to;
        qsizetype head = 0;
        qsizetype tail = 0;
        std::vector<char> changed;
    };

    // `Row` has an `id` and an `==`. Safe on any thread.
    template <typename Row> [[nodiscard]] static Change<Row> change(const QList<Row> &rows, const QList<Row> &next)
    {
        Change<Row> c;
        c.from = rows;
        c.to = next;
        const qsizetype oldCount = rows.size();
        const qsizetype newCount = next.size();
        const qsizetype shorter = std::min(oldCount, newCount);
        c.head = firstWhere(shorter, [&](qsizetype k) { return rows.at(k).id != next.at(k).id; });
        c.tail = firstWhere(shorter - c.head,
            [&](qsizetype k) { return rows.at(oldCount - 1 - k).id != next.at(newCount - 1 - k).id; });
        c.changed = changedRows(rows, next, c.head, c.tail);
        return c;
    }

Q_SIGNALS:
    void countChanged();

protected:
    // `prepared`, when worked out from these very rows and this very list, is used as it stands.
    template <typename Row> void replaceRows(QList<Row> &rows, QList<Row> next, Change<Row> prepared = {})
    {
        const qsizetype oldCount = rows.size();
        const qsizetype newCount = next.size();
        // The very same list (shared): every row is kept as it is.
        if (oldCount == newCount && rows.constData() == next.constData())
            return;
        const bool fits = prepared.from.constData() == rows.constData() && prepared.from.size() == oldCount
            && prepared.to.constData() == next.constData() && prepared.to.size() == newCount;
        Change<Row> c = fits ? std::move(prepared) : change(rows, next);
        // The rows are this model's own again before any of them is written.
        c.from = {};
        c.to = {};
        const qsizetype head = c.head;
        const qsizetype tail = c.tail;
        const std::vector<char> &changed = c.changed;
        const bool removes = oldCount - tail > head;
        const bool inserts = newCount - tail > head;
        const bool anyChanged = std::find(changed.cbegin(), changed.cend(), 1) != changed.cend();
        // Once the rows have moved they are `next`, value for value: it is taken whole (shared)
        // rather than written row by row into a list that may be shared too, which would copy it
        // first. Only a kept row announced before the rows move is written where it stands.
        if (anyChanged && (removes || inserts))
            for (qsizetype k = 0; k < head + tail; ++k) {
                if (!changed[size_t(k)])
                    continue;
                const qsizetype row = k < head ? k : oldCount - 1 - (k - head);
                rows[row] = next.at(k < head ? k : newCount - 1 - (k - head));
                const QModelIndex at = index(int(row));
                Q_EMIT dataChanged(at, at);
            }
        if (removes) {
            beginRemoveRows({}, int(head), int(oldCount - tail - 1));
            // Between a removal and an insertion the kept rows stand alone for a moment.
            if (inserts)
                removeRows(rows, head, oldCount - tail - head);
            else
                Disposal::later(std::exchange(rows, next));
            endRemoveRows();
        }
        if (inserts) {
            beginInsertRows({}, int(head), int(newCount - tail - 1));
            Disposal::later(std::exchange(rows, next));
            endInsertRows();
        }
        if (anyChanged && !removes && !inserts) {
            Disposal::later(std::exchange(rows, next));
            for (qsizetype k = 0; k < head + tail; ++k) {
                if (!changed[size_t(k)])
                    continue;
                const QModelIndex at = index(int(k < head ? k : oldCount - 1 - (k - head)));
                Q_EMIT dataChanged(at, at);
            }
        }
        Disposal::later(std::move(next));
        if (oldCount != newCount)
            Q_EMIT countChanged();
    }

    // The first k below `count` for which differ(k) holds, else `count`; searched on every core, as
    // the ids of two lists of two hundred thousand take a while to compare on one.
    template <typename Differ> static qsizetype firstWhere(qsizetype count, const Differ &differ)
    {
        constexpr qsizetype chunk = 4096;
        const qsizetype chunks = (count + chunk - 1) / chunk;
        std::vector<qsizetype> found(size_t(chunks), count);
        Parallel::forEachChunk(chunks, [&](qsizetype c) {
            for (qsizetype k = c * chunk; k < std::min(count, (c + 1) * chunk); ++k) {
                if (differ(k)) {
                    found[size_t(c)] = k;
                    return;
                }
            }
        });
        return found.empty() ? count : *std::min_element(found.cbegin(), found.cend());
    }

    // Which of the kept rows (the first `head`, then the last `tail` from the end) differ from their
    // new value. Compared on every core: comparing two hundred thousand items takes tens of ms.
    template <typename Row>
    static std::vector<char> changedRows(const QList<Row> &rows, const QList<Row> &next, qsizetype head, qsizetype tail)
    {
        const qsizetype total = head + tail;
        std::vector<char> changed(size_t(total), 0);
        constexpr qsizetype chunk = 4096;
        Parallel::forEachChunk((total + chunk - 1) / chunk, [&](qsizetype c) {
            for (qsizetype k = c * chunk; k < std::min(total, (c + 1) * chunk); ++k) {
                const qsizetype row = k < head ? k : rows.size() - 1 - (k - head);
                const qsizetype from = k < head ? k : next.size() - 1 - (k - head);
                changed[size_t(k)] = rows.at(row) == next.at(from) ? 0 : 1;
            }
        });
        return changed;
    }

    // Removes `count` rows from `first` on, freeing them on the pool when they are many. Rows
    // shared with the caller's list are copied out rather than the whole list copied first.
    template <typename Row> static void removeRows(QList<Row> &rows, qsizetype first, qsizetype count)
    {
        constexpr qsizetype few = 256;
        const bool own = rows.isDetached();
        if (own && count < few) {
            rows.remove(first, count);
            return;
        }
        QList<Row> kept;
        kept.reserve(rows.size() - count);
        const auto keep = [&](qsizetype i) {
            if (own)
                kept.append(std::move(rows[i]));
            else
                kept.append(rows.at(i));
        };
        for (qsizetype i = 0; i < first; ++i)
            keep(i);
        for (qsizetype i = first + count; i < rows.size(); ++i)
            keep(i);
        Disposal::later(std::exchange(rows, std::move(kept)));
    }

    // Says that some roles of every row with one of these ids changed.
    template <typename Row> void rowsChanged(const QList<Row> &rows, const QStringList &ids, const QList<int> &roles)
    {
        if (ids.isEmpty() || rows.isEmpty())
            return;
        const QSet<QString> wanted(ids.cbegin(), ids.cend());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (wanted.contains(rows.at(i).id)) {
                const QModelIndex at = index(int(i));
                Q_EMIT dataChanged(at, at, roles);
            }
        }
    }

    void allRowsChanged(const QList<int> &roles)
    {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), roles);
    }
};
