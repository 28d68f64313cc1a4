import QtQuick
import Nuvoro.UI

// A poster card with keyboard focus, as the catalogue screens wrap it.
Item {
    AppBackground { anchors.fill: parent }
    NuvoButtonStyle {
        id: card
        x: 100
        y: 60
        focusScale: 1.06
        cornerRadius: 14
        contentItem: PosterCard { title: "Le Grand Bleu"; subtitle: "1988"; rating: 7.2; width: 116; badges: [] }
    }
    Component.onCompleted: card.forceActiveFocus(Qt.TabFocusReason)
}
