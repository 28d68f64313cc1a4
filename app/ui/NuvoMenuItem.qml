import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// An entry of a `NuvoMenu`: a symbol in `symbolColor` (its place kept, drawn only when
// `symbolShown`, as a tick beside the chosen option) and the text, on a glass highlight.
MenuItem {
    id: root

    property string systemImage
    property color symbolColor: Theme.text
    property bool symbolShown: true

    contentItem: Row {
        spacing: 10
        leftPadding: 8
        Symbol {
            objectName: "menuSymbol"
            visible: root.systemImage !== ""
            opacity: root.symbolShown ? 1 : 0
            name: root.systemImage
            size: 14
            color: root.symbolColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "menuText"
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 14)
            color: root.enabled ? Theme.text : Theme.textFaint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 10
        color: root.highlighted ? Theme.glassStrong : "transparent"
    }
}
