import QtQuick
import Nuvoro.UI

// One group of the settings list: an upper-case header, the rows on a rounded card, a footer.
Column {
    id: root

    property string header
    property string footer
    default property alias rows: card.data

    spacing: 8

    Text {
        x: 16
        width: root.width - 32
        text: root.header.toUpperCase()
        textFormat: Text.PlainText
        font: Fonts.face("Manrope-SemiBold", 12, 0.6)
        color: Theme.textFaint
    }
    Rectangle {
        width: root.width
        height: card.implicitHeight
        radius: 12
        color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.82)
        border.width: 1
        border.color: Theme.stroke
        clip: true
        Column {
            id: card
            width: parent.width
        }
    }
    Text {
        visible: root.footer !== ""
        x: 16
        width: root.width - 32
        text: root.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.face("Manrope-Regular", 12)
        color: Theme.textFaint
    }
}
