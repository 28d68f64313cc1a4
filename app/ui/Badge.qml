import QtQuick
import Nuvoro.UI

// A small upper-case tag in one of four looks.
Rectangle {
    id: root

    enum Style { Neutral, Live, Accent, Gold }

    property string text
    property int style: Badge.Neutral

    readonly property color textColor: [Theme.textDim, "white", Theme.accentBright, Theme.gold][root.style]
    readonly property color fill: [Qt.rgba(1, 1, 1, 0.08), Theme.onAir, Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18),
        Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.12)][root.style]
    readonly property color borderColor: [Qt.rgba(1, 1, 1, 0.12), "transparent", Qt.rgba(Theme.accentBright.r,
        Theme.accentBright.g, Theme.accentBright.b, 0.45), Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.40)][root.style]

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 6
    radius: 6
    color: root.fill
    border.width: 1
    border.color: root.borderColor

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            visible: root.style === Badge.Live
            width: 5; height: 5; radius: 2.5
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.text.toUpperCase()
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-Bold", 10, 0.8)
            color: root.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
