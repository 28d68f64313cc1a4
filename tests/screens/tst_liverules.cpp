/*
 * Checks the LiveRules functions as tables of inputs and expected results, without a server, model
 * or controller. The chip list is the centre: it is built from two flags and the categories, and
 * both the title and the repair of a selection are worked out from it, so their tests build it
 * first. Its order matters, since a repair falls back to the first chip. Texts depend on the
 * language held by Tr, which is set before the function under test is called.
 */
#include "live/liverules.h"
#include "text/tr.h"

#include <QTest>

using namespace Qt::StringLiterals;
using LiveRules::Chip;
using LiveRules::State;
using Selection = std::optional<QString>;

namespace
{

// The shown name and the raw name are the same here, so these tests don't tell which of them a
// chip's title is taken from.
Category category(const QString &id, const QString &name)
{
    Category c;
    c.id = id;
    c.name = name;
    c.rawName = name;
    return c;
}

QStringList idsOf(const QList<Chip> &chips)
{
    QStringList ids;
    for (const Chip &chip : chips)
        ids.append(chip.id);
    return ids;
}

// Id 7 stands before id 3 on purpose of the order checks: chips must follow the order given, and
// sorting by id or number would swap them.
const QList<Category> twoCategories { category(u"7"_s, u"News"_s), category(u"3"_s, u"Sport"_s) };

} // namespace

class TestLiveRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The language is shared by the whole program, so a French row would otherwise leave French
    // behind for the tests that don't set it themselves.
    void init() { Tr::setEnglish(true); }

    void chipsStandInOrder_data()
    {
        // The flags say whether there are any favourites and any recent channels. Each false flag
        // drops its chip, while __all stays even when there are no categories.
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<QList<Category>>("categories");
        QTest::addColumn<QStringList>("ids");
        QTest::addRow("everything") << true << true << twoCategories
                                    << QStringList { u"__fav"_s, u"__recent"_s, u"__all"_s, u"7"_s, u"3"_s };
        QTest::addRow("no favourites") << false << true << twoCategories
                                       << QStringList { u"__recent"_s, u"__all"_s, u"7"_s, u"3"_s };
        QTest::addRow("no recent") << true << false << QList<Category>() << QStringList { u"__fav"_s, u"__all"_s };
        QTest::addRow("only all") << false << false << QList<Category>() << QStringList { u"__all"_s };
    }
    void chipsStandInOrder()
    {
        QFETCH(bool, favorites);
        QFETCH(bool, recent);
        QFETCH(QList<Category>, categories);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(LiveRules::chips(favorites, recent, categories)), ids);
    }

    void chipTitlesAndSymbolsInBothLanguages_data()
    {
        // Only the titles of the three built-in groups change with the language; category names
        // come out as they were given.
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("titles");
        QTest::addRow("fr") << false << QStringList { u"Favoris"_s, u"Récentes"_s, u"Toutes"_s, u"News"_s, u"Sport"_s };
        QTest::addRow("en") << true << QStringList { u"Favorites"_s, u"Recent"_s, u"All"_s, u"News"_s, u"Sport"_s };
    }
    void chipTitlesAndSymbolsInBothLanguages()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, titles);
        Tr::setEnglish(english);
        const QList<Chip> chips = LiveRules::chips(true, true, twoCategories);
        QStringList shown;
        QStringList icons;
        for (const Chip &chip : chips) {
            shown.append(chip.title);
            icons.append(chip.icon);
        }
        QCOMPARE(shown, titles);
        // Category chips carry no symbol, so the last two entries are empty. The symbols are the
        // same in both languages.
        QCOMPARE(icons,
            QStringList({ u"star.fill"_s, u"clock.arrow.circlepath"_s, u"square.grid.2x2"_s, QString(), QString() }));
    }

    void titleOfSelection_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("title");
        QTest::addRow("a category") << true << Selection(u"3"_s) << u"Sport"_s;
        QTest::addRow("all, fr") << false << Selection(u"__all"_s) << u"Toutes"_s;
        // The favourites chip is gone once the last favourite is removed.
        QTest::addRow("no such chip, en") << true << Selection(u"__fav"_s) << u"Channels"_s;
        QTest::addRow("no such chip, fr") << false << Selection(u"__fav"_s) << u"Chaînes"_s;
        QTest::addRow("no selection") << true << Selection() << u"Channels"_s;
    }
    void titleOfSelection()
    {
        QFETCH(bool, english);
        QFETCH(Selection, selection);
        QFETCH(QString, title);
        Tr::setEnglish(english);
        // The chips are always built without favourites here, so __fav never has a chip and takes
        // the general title, just like no selection at all.
        QCOMPARE(LiveRules::title(LiveRules::chips(false, true, twoCategories), selection), title);
    }

    void selectionRepair_data()
    {
        // A selection that has a chip is kept; anything else, including none, becomes the first
        // chip. With favourites but no recent channels, __recent turns into __fav; with neither,
        // the unknown id 9 turns into __all.
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<Selection>("repaired");
        QTest::addRow("first display, favourites") << true << true << Selection(u"__fav"_s) << Selection(u"__fav"_s);
        QTest::addRow("first display, recent only")
            << false << true << Selection(u"__fav"_s) << Selection(u"__recent"_s);
        QTest::addRow("first display, neither") << false << false << Selection(u"__fav"_s) << Selection(u"__all"_s);
        QTest::addRow("a chip stays") << true << true << Selection(u"3"_s) << Selection(u"3"_s);
        QTest::addRow("recent gone") << true << false << Selection(u"__recent"_s) << Selection(u"__fav"_s);
        QTest::addRow("hidden category") << false << false << Selection(u"9"_s) << Selection(u"__all"_s);
        // An empty optional is repaired like an unknown id. There are no favourites in this row,
        // so __recent is the first chip.
        QTest::addRow("no selection") << false << true << Selection() << Selection(u"__recent"_s);
    }
    void selectionRepair()
    {
        QFETCH(bool, favorites);
        QFETCH(bool, recent);
        QFETCH(Selection, selection);
        QFETCH(Selection, repaired);
        QCOMPARE(LiveRules::repaired(LiveRules::chips(favorites, recent, twoCategories), selection), repaired);
    }

    void countText_data()
    {
        // The languages differ at zero: French uses the singular for 0 and 1, English for 1 only.
        // The number is written without a thousands separator, as the row for 5000 shows.
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addRow("en 0") << true << 0 << u"0 channels"_s;
        QTest::addRow("en 1") << true << 1 << u"1 channel"_s;
        QTest::addRow("en 2") << true << 2 << u"2 channels"_s;
        QTest::addRow("fr 0") << false << 0 << u"0 chaîne"_s;
        QTest::addRow("fr 1") << false << 1 << u"1 chaîne"_s;
        QTest::addRow("fr 2") << false << 2 << u"2 chaînes"_s;
        QTest::addRow("fr 5000") << false << 5000 << u"5000 chaînes"_s;
    }
    void countText()
    {
        QFETCH(bool, english);
        QFETCH(int, count);
        QFETCH(QString, text);
        Tr::setEnglish(english);
        QCOMPARE(LiveRules::countText(count), text);
    }

    void emptyHint_data()
    {
        // The hint depends on the selection and the language alone; the function isn't told
        // whether the group is empty, so that is for the caller to know. Favourites explain how to
        // add one, while recent channels share the text of a category.
        QTest::addColumn<bool>("english");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("hint");
        QTest::addRow("favourites fr") << false << Selection(u"__fav"_s)
                                       << u"Appui long sur une chaîne pour l'ajouter à tes favoris."_s;
        QTest::addRow("favourites en") << true << Selection(u"__fav"_s)
                                       << u"Press and hold a channel to add it to your favorites."_s;
        QTest::addRow("category fr") << false << Selection(u"3"_s) << u"Aucune chaîne dans cette catégorie."_s;
        QTest::addRow("recent en") << true << Selection(u"__recent"_s) << u"No channels in this category."_s;
    }
    void emptyHint()
    {
        QFETCH(bool, english);
        QFETCH(Selection, selection);
        QFETCH(QString, hint);
        Tr::setEnglish(english);
        QCOMPARE(LiveRules::emptyHint(selection), hint);
    }

    void screenState_data()
    {
        // The flags are weighed in this order: a catalogue decides between Channels and NoChannels
        // whatever the other flags say; without one, loading comes before an error. So a retry,
        // with loading and error both true, shows Loading and not the old failure.
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("channels");
        QTest::addColumn<State>("state");
        QTest::addRow("first load") << false << true << false << false << State::Loading;
        QTest::addRow("retry after failure") << false << true << true << false << State::Loading;
        QTest::addRow("failed") << false << false << true << false << State::Failed;
        // With all four flags false there is nothing to wait for and nothing to report, so the
        // empty state is shown, the same as for a catalogue without channels.
        QTest::addRow("before any load") << false << false << false << false << State::NoChannels;
        QTest::addRow("categories, no channel") << true << false << false << false << State::NoChannels;
        QTest::addRow("channels") << true << false << false << true << State::Channels;
        // A later reload, failing or running, leaves the list on screen.
        QTest::addRow("reload failed") << true << false << true << true << State::Channels;
        QTest::addRow("reloading") << true << true << false << true << State::Channels;
    }
    void screenState()
    {
        QFETCH(bool, catalogue);
        QFETCH(bool, loading);
        QFETCH(bool, error);
        QFETCH(bool, channels);
        QFETCH(State, state);
        QCOMPARE(LiveRules::state(catalogue, loading, error, channels), state);
    }
};

// The rules work on strings and plain values, so a core application is enough and the test needs
// no display.
QTEST_GUILESS_MAIN(TestLiveRules)
#include "tst_liverules.moc"
