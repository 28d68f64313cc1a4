import QtQuick
import Nuvoro.UI

// Cards, rows, a grid and chips, with pictures from `base` (the loopback server).
Item {
    id: page
    width: 1180
    height: 1000
    property string base
    property int created: 0
    property alias poster: poster
    property alias bare: bare
    property alias wide: wide
    property alias logoCard: logoCard
    property alias grid: grid
    property alias chips: chips
    property alias row: row
    property var bigList: []

    AppBackground { anchors.fill: parent }

    Row {
        x: 20; y: 20
        spacing: 16
        PosterCard {
            id: poster
            width: 116
            title: "Dune: deuxième partie"
            image: page.base + "/poster1.png"
            subtitle: "2024"
            rating: 8.46
            badges: ["4K", "VOSTFR", "HDR", "5.1", "Atmos"]
            progress: 0.4
            watched: true
        }
        PosterCard {
            id: bare
            width: 116
            title: "la casa de papel"
            badges: []
        }
        WideCard {
            id: wide
            width: 240
            title: "Reprise : Le Bureau"
            image: page.base + "/backdrop.png"
            subtitle: "S01E02 · Deux"
            progress: 0.7
            progressColor: Theme.onAir
            live: false
        }
        WideCard {
            id: logoCard
            width: 240
            title: "Canal Test"
            image: page.base + "/logo.png"
            live: true
            number: 7
            fitImage: true
        }
        WideCard { width: 240; title: ""; live: true }
    }

    CategoryChips {
        id: chips
        y: 300
        width: 600
        chips: Array.from({ length: 20 }, (_, i) => ({ id: "c" + i, title: "Catégorie " + i, icon: i === 0 ? "star.fill" : undefined }))
        selection: "c19"
    }

    CardRow {
        id: row
        y: 360
        width: 600
        title: "Films récents"
        items: 12
        card: PosterCard {
            required property int index
            width: 98
            title: "Film " + index
            image: page.base + "/poster" + (index % 3) + ".png"
            subtitle: "2023"
            rating: 7
            badges: []
        }
    }

    PosterGrid {
        id: grid
        x: 620; y: 300
        width: 540; height: 680
        clip: true
        minWidth: 112
        cardWidth: 116
        items: page.bigList
        card: PosterCard {
            required property var modelData
            width: 116
            title: modelData
            image: page.base + "/poster" + (modelData.length % 3) + ".png"
            badges: []
            Component.onCompleted: page.created += 1
        }
    }
}
