import QtQuick
import Nuvoro.UI

// A capsule button: the accent gradient when `primary`, else translucent glass.
NuvoButtonStyle {
    id: root

    property string title
    property string systemImage
    property bool primary: false

    focusScale: 1.08
    cornerRadius: 40
    showsRing: true
    Accessible.name: root.title

    contentItem: Item {
        implicitWidth: row.implicitWidth + 40
        implicitHeight: row.implicitHeight + 24

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            visible: root.primary
            gradient: Theme.accentGradient
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.primary ? "transparent" : Theme.glassStrong
            border.width: 1
            border.color: root.primary ? "transparent" : Qt.rgba(1, 1, 1, 0.12)
        }
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 40)
            spacing: 8
            Symbol {
                visible: root.systemImage !== ""
                name: root.systemImage
                size: 15
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: root.title
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Bold", 15)
                color: root.primary ? "white" : Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
