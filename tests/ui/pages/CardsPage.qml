import QtQuick
import Nuvoro.UI

// Cards, a card row, chips and a grid with the app's own pictures (scripts/screenshot cards).
Item {
    id: page
    width: 1180
    height: 1200

    AppBackground { anchors.fill: parent }

    Column {
        y: 20
        width: page.width
        spacing: 18

        CategoryChips {
            width: page.width
            chips: [{ id: "__fav", title: Kit.tr("Favoris", "Favourites"), icon: "star.fill" },
                { id: "__recent", title: Kit.tr("Récents", "Recent"), icon: "clock.arrow.circlepath" },
                { id: "__all", title: Kit.tr("Toutes", "All"), icon: "square.grid.2x2" },
                { id: "1", title: "Cinéma" }, { id: "2", title: "Sport" }, { id: "3", title: "Jeunesse" },
                { id: "4", title: "Documentaires" }, { id: "5", title: "Infos" }]
            selection: "__all"
        }

        Row {
            x: 20
            spacing: 14
            PosterCard {
                width: 116; title: "Tears of Steel"; image: "asset:DemoPosterTosEn"; subtitle: "2012"; rating: 6.9
                badges: ["4K", "VO", "HDR"]; progress: 0.35; watched: true
            }
            PosterCard { width: 116; title: "Big Buck Bunny"; image: "asset:DemoPosterBbb"; subtitle: "2008"; rating: 7.2; badges: [] }
            PosterCard { width: 116; title: "la casa de papel"; badges: ["FR"] }
            WideCard {
                width: 240; title: "Big Buck Bunny"; image: "asset:DemoBackdropBbb"; subtitle: "S01E01 · Big Buck Bunny"
                progress: 0.6; progressColor: Theme.accent
            }
            WideCard { width: 240; title: "Démo 1"; image: "asset:DemoLive1"; live: true; number: 7; fitImage: true; subtitle: "Journal" }
            WideCard { width: 240; title: ""; live: true; number: 42 }
        }

        CardRow {
            width: page.width
            title: Kit.tr("Films récents", "Latest movies")
            items: ["asset:DemoPosterTos", "asset:DemoPosterBbb", "asset:DemoPosterOpen", "", "asset:DemoPosterTosEn",
                "asset:DemoPosterOpenEn", "asset:Missing", "asset:DemoPosterBbb", "asset:DemoPosterTos", "asset:DemoPosterOpen"]
            card: PosterCard {
                required property string modelData
                required property int index
                width: 98
                title: ["Tears of Steel", "Big Buck Bunny", "Films ouverts", "Sintel", "Tears of Steel"][index % 5]
                image: modelData
                subtitle: String(2008 + index)
                rating: 6 + index / 5
                badges: index % 3 === 0 ? ["4K"] : []
            }
        }

        PosterGrid {
            width: page.width
            height: 560
            minWidth: PosterLayout.minWidth(SizeClass.isCompact(page.width))
            cardWidth: PosterLayout.cardWidth(SizeClass.isCompact(page.width))
            items: 40
            card: PosterCard {
                required property int index
                width: PosterLayout.cardWidth(SizeClass.isCompact(page.width))
                title: "Film " + (index + 1)
                image: ["asset:DemoPosterTos", "asset:DemoPosterBbb", "asset:DemoPosterOpen", ""][index % 4]
                subtitle: "2021"
                badges: []
            }
        }
    }
}
