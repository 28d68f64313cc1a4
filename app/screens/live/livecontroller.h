#pragma once

#include "channellistmodel.h"
#include "liverules.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppModel;

// The live TV tab: the groups of channels (favourites, recent, all, the visible provider
// categories), the selected one with its channels in a list model, and what the screen shows.
// The rows change by rows when the catalogue, the adult setting, the favourites, the recent
// channels or the selection change; a guide arrival changes only the rows' guide.
class LiveController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Display display READ display NOTIFY displayChanged)
    // Each chip as { id, title, icon } (icon empty for a provider category).
    Q_PROPERTY(QVariantList chips READ chipList NOTIFY chipsChanged)
    // The selected group's id, when `hasSelection` (with none every visible channel is listed). The
    // empty id is a group too: the channels the provider gave no category.
    Q_PROPERTY(QString selection READ selectionText NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString title READ title NOTIFY groupChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY groupChanged)
    // Empty while the group has channels.
    Q_PROPERTY(QString hint READ hint NOTIFY groupChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY displayChanged)
    Q_PROPERTY(ChannelListModel *channels READ channels CONSTANT)
    // The screen's fixed texts in the language of the moment (the screen is rebuilt when it changes).
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    enum class Display { Loading, Failed, Channels, NoChannels };
    Q_ENUM(Display)

    // Over the app's one model.
    explicit LiveController(QObject *parent = nullptr);
    explicit LiveController(AppModel *app, QObject *parent = nullptr);

    [[nodiscard]] Display display() const { return m_display; }
    [[nodiscard]] const QList<LiveRules::Chip> &chips() const { return m_chips; }
    [[nodiscard]] QVariantList chipList() const;
    [[nodiscard]] const std::optional<QString> &selection() const { return m_selection; }
    [[nodiscard]] QString selectionText() const { return m_selection.value_or(QString()); }
    [[nodiscard]] bool hasSelection() const { return m_selection.has_value(); }
    // A chip or sidebar tap: the group of that id, the empty one included.
    Q_INVOKABLE void select(const QString &id);
    void setSelection(const std::optional<QString> &selection);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString hint() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] ChannelListModel *channels() const { return m_model; }
    [[nodiscard]] static QVariantMap texts();

    // The screen came on screen: a selection naming no group moves to the first one.
    Q_INVOKABLE void appear();
    // Plays the channel of that row with the whole group as the player's list.
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE bool isFavorite(int row) const;
    // The favourite menu's entry for that row: { title, icon }.
    Q_INVOKABLE QVariantMap favoriteAction(int row) const;
    Q_INVOKABLE void toggleFavorite(int row);
    // Reloads the catalogue by force.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void displayChanged();
    void chipsChanged();
    void selectionChanged();
    void groupChanged();

private:
    void fixSelection();
    void onLiveChanged();
    void refresh();
    void updateDisplay();
    [[nodiscard]] QList<LiveChannel> groupChannels() const;

    AppModel *m_app = nullptr;
    ChannelListModel *m_model = nullptr;
    Display m_display = Display::NoChannels;
    QList<LiveRules::Chip> m_chips;
    std::optional<QString> m_selection = LiveRules::favoritesId;
    // The catalogue's channel count when last seen; a change repairs the selection.
    std::optional<qsizetype> m_channelCount;
};
